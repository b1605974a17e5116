// The one command-line parser of the companion commands: each accepted
// form, the usage errors with their reasons, --help and --version, and the
// help text's first lines.
#include "command/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/command_error.h"

namespace kavenor {
namespace {

// One spec serves all the tests, so the expected messages depend on its exact words. The last
// string of an option is the noun its errors use ("--check needs a relation file"); --count has an
// empty one and is expected to refuse a value. Only --output has a short letter.
const CommandSpec& spec() {
  static const CommandSpec command{"kavenor-test",
                                   "9.9",
                                   {"[-o FILE] [--check FILE] INPUT...", "--count [INPUT]"},
                                   "What it does.\n",
                                   {{"--output", 'o', "a file name"},
                                    {"--check", 0, "a relation file"},
                                    {"--count", 0, ""}}};
  return command;
}

// An empty output can stand for "none" because an empty file name is itself a usage error, so no
// accepted form yields one.
struct Accepted {
  std::vector<std::string> arguments;
  std::string output;                 // empty: none
  bool count;
  std::vector<std::string> operands;
};

TEST(CommandLine, EachAcceptedForm) {
  // The edge cases: "--output=a=b" is split at the first '=' only, giving "a=b"; a lone "-" is an
  // operand or a value, not an option; after "--" even "--help" is an operand.
  const Accepted cases[] = {
      {{}, "", false, {}},
      {{"-"}, "", false, {"-"}},
      {{"-o", "out", "in"}, "out", false, {"in"}},
      {{"in", "-oout"}, "out", false, {"in"}},
      {{"--output", "out", "a", "b"}, "out", false, {"a", "b"}},
      {{"--output=out"}, "out", false, {}},
      {{"--output=a=b"}, "a=b", false, {}},
      {{"--count", "in"}, "", true, {"in"}},
      {{"--", "-o", "--count", "--help"}, "", false, {"-o", "--count", "--help"}},
      {{"-o", "-"}, "-", false, {}},
  };
  for (const Accepted& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const CommandLine line = parseCommandLine(spec(), c.arguments);
    EXPECT_FALSE(line.help || line.version);
    EXPECT_EQ(line.value("--output").value_or(""), c.output);
    // value_or("") alone would not tell a missing option from one with an empty value, so has() is
    // checked too.
    EXPECT_EQ(line.has("--output"), !c.output.empty());
    EXPECT_EQ(line.has("--count"), c.count);
    EXPECT_EQ(line.operands, c.operands);
  }
}

// Help wins even where the rest would be a usage error: "--bogus in -h" asks for help, and
// "--version -o" gives the version although -o lacks its file name. With both asked for, only help
// is set.
TEST(CommandLine, HelpAndVersionWinOverTheRestBeforeTheEndOfOptions) {
  const struct {
    std::vector<std::string> arguments;
    bool help;
    bool version;
  } cases[] = {
      {{"--help"}, true, false},
      {{"-h"}, true, false},
      {{"--bogus", "in", "-h"}, true, false},
      {{"--version", "--help"}, true, false},
      {{"--version", "-o"}, false, true},
      {{"--", "--help"}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const CommandLine line = parseCommandLine(spec(), c.arguments);
    EXPECT_EQ(line.help, c.help);
    EXPECT_EQ(line.version, c.version);
  }
}

TEST(CommandLine, EachUsageErrorSaysWhy) {
  // A missing value is reported under the spelling typed ("-o"), a repeated option under its long
  // name, since "-o a --output=b" mixes two spellings of one option. An unknown option is quoted
  // whole, with its "=a".
  const struct {
    std::vector<std::string> arguments;
    std::string reason;
  } cases[] = {
      {{"-x"}, "unknown option '-x'"},
      {{"--outputs=a"}, "unknown option '--outputs=a'"},
      {{"-ccount"}, "unknown option '-ccount'"},
      {{"in", "-o"}, "-o needs a file name"},
      {{"--check"}, "--check needs a relation file"},
      {{"--output="}, "--output needs a file name, not an empty one"},
      {{"-o", ""}, "-o needs a file name, not an empty one"},
      {{"-o", "a", "--output=b"}, "--output is given more than once"},
      {{"--count=yes"}, "--count takes no value"},
  };
  for (const auto& c : cases) {
    try {
      parseCommandLine(spec(), c.arguments);
      ADD_FAILURE() << "accepted: " << c.reason;
    } catch (const CommandError& error) {
      EXPECT_EQ(error.kind(), CommandError::Kind::kUsage);
      EXPECT_EQ(error.what(), c.reason);
    }
  }
}

TEST(CommandLine, TheHelpTextStartsWithOneUsageLinePerSynopsis) {
  EXPECT_EQ(usageText(spec()),
            "usage: kavenor-test [-o FILE] [--check FILE] INPUT...\n"
            "       kavenor-test --count [INPUT]\n"
            "\n"
            "What it does.\n");
}

}  // namespace
}  // namespace kavenor
