// The command line of kavenor-w0d: what each form of it asks for.
#include "w0d/w0d_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavenor {
namespace {

W0dArguments parse(const std::vector<const char*>& arguments) {
  return parseW0dArguments(static_cast<int>(arguments.size()), arguments.data());
}

TEST(W0dArguments, EachAcceptedForm) {
  const struct {
    std::vector<const char*> arguments;
    W0dAction action;
    std::string input;
    std::string output;
  } cases[] = {
      {{}, W0dAction::kConvert, "-", ""},
      {{"-"}, W0dAction::kConvert, "-", ""},
      {{"C60.pc"}, W0dAction::kConvert, "C60.pc", ""},
      {{"-o", "C60.w0d", "C60.pc"}, W0dAction::kConvert, "C60.pc", "C60.w0d"},
      {{"C60.pc", "-oC60.w0d"}, W0dAction::kConvert, "C60.pc", "C60.w0d"},
      {{"--output", "out", "in"}, W0dAction::kConvert, "in", "out"},
      {{"--output=out", "in"}, W0dAction::kConvert, "in", "out"},
      {{"--", "-o"}, W0dAction::kConvert, "-o", ""},
      {{"--count", "C60.pc"}, W0dAction::kCount, "C60.pc", ""},
      {{"--count"}, W0dAction::kCount, "-", ""},
      {{"C60.pc", "--help"}, W0dAction::kHelp, "-", ""},
      {{"--bogus", "-h"}, W0dAction::kHelp, "-", ""},
      {{"--version", "a", "b"}, W0dAction::kVersion, "-", ""},
  };
  for (const auto& c : cases) {
    const W0dArguments arguments = parse(c.arguments);
    SCOPED_TRACE(c.input + " / " + c.output);
    EXPECT_EQ(arguments.action, c.action) << arguments.error;
    EXPECT_EQ(arguments.input, c.input);
    EXPECT_EQ(arguments.output, c.output);
  }
}

TEST(W0dArguments, EachUsageErrorSaysWhy) {
  const struct {
    std::vector<const char*> arguments;
    std::string error;
  } cases[] = {
      {{"a.pc", "b.pc"}, "at most one planar code file, not 2"},
      {{"-x"}, "unknown option '-x'"},
      {{"--counts"}, "unknown option '--counts'"},
      {{"a.pc", "-o"}, "-o needs a file name"},
      {{"--output"}, "--output needs a file name"},
      {{"--output="}, "the output file name is empty"},
      {{"-o", "x", "-o", "y"}, "the output is given more than once"},
      {{""}, "the input file name is empty"},
      {{"--count", "-o", "x", "a.pc"}, "--count writes no text: -o does not go with it"},
  };
  for (const auto& c : cases) {
    const W0dArguments arguments = parse(c.arguments);
    EXPECT_EQ(arguments.action, W0dAction::kUsageError) << c.error;
    EXPECT_EQ(arguments.error, c.error);
  }
}

TEST(W0dArguments, TheUsageNamesEveryOptionAndTheExitStatuses) {
  const std::string usage = w0dUsage();
  for (const char* part : {"-o FILE", "--count", "--help", "--version", "Exit status", "2 for bad usage"}) {
    EXPECT_NE(usage.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(usage.back(), '\n');
}

}  // namespace
}  // namespace kavenor
