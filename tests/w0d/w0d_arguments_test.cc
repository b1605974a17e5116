// The command line of kavenor-w0d: what each form of it asks for.
#include "w0d/w0d_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/command_error.h"

namespace kavenor {
namespace {

// Runs both steps, so an error raised by either of them reaches the test in the same way.
W0dArguments parse(const std::vector<std::string>& arguments) {
  return w0dArguments(parseCommandLine(w0dCommand(), arguments));
}

// The forms put the input name before or after -o, join a value to its option or set it apart, and
// use "--", after which "-o" is a file name. With no file named the input is "-", and an empty
// output means that no output option was given.
TEST(W0dArguments, EachAcceptedForm) {
  const struct {
    std::vector<std::string> arguments;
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
  };
  for (const auto& c : cases) {
    const W0dArguments arguments = parse(c.arguments);
    SCOPED_TRACE(c.input + " / " + c.output);
    EXPECT_EQ(arguments.action, c.action);
    EXPECT_EQ(arguments.input, c.input);
    EXPECT_EQ(arguments.output, c.output);
  }
}

// Both spellings are one option: a second -o is reported as a repeat of --output, whereas a
// missing value is reported under the spelling that was used. The last case has no faulty option
// in it, only two that exclude each other.
TEST(W0dArguments, EachUsageErrorSaysWhy) {
  const struct {
    std::vector<std::string> arguments;
    std::string error;
  } cases[] = {
      {{"a.pc", "b.pc"}, "at most one planar code file, not 2"},
      {{"-x"}, "unknown option '-x'"},
      {{"--counts"}, "unknown option '--counts'"},
      {{"a.pc", "-o"}, "-o needs a file name"},
      {{"--output"}, "--output needs a file name"},
      {{"--output="}, "--output needs a file name, not an empty one"},
      {{"-o", "x", "-o", "y"}, "--output is given more than once"},
      {{""}, "the input file name is empty"},
      {{"--count", "-o", "x", "a.pc"}, "--count writes no text: -o does not go with it"},
  };
  for (const auto& c : cases) {
    try {
      parse(c.arguments);
      // Reached only when parse returned. The failure does not end the test, so the remaining
      // cases still run.
      ADD_FAILURE() << "accepted: " << c.error;
    } catch (const CommandError& error) {
      EXPECT_EQ(error.kind(), CommandError::Kind::kUsage);
      EXPECT_EQ(error.what(), c.error);
    }
  }
}

TEST(W0dArguments, TheUsageNamesEveryOptionAndTheExitStatuses) {
  const std::string usage = usageText(w0dCommand());
  // Only these parts are looked for, so the wording around them is free to change, and each
  // missing part gets a failure that names it.
  for (const char* part : {"usage: kavenor-w0d [-o FILE]", "--count", "--help", "--version",
                           "Exit status", "2 bad usage", "128 + N"}) {
    EXPECT_NE(usage.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(usage.back(), '\n');
}

}  // namespace
}  // namespace kavenor
