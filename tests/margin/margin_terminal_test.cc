// kavenor-margin's names on a terminal: the control bytes of a file or
// picture name (C0, DEL, C1 and C1 in UTF-8) are shown as '?', so that a
// name cannot drive the terminal; pipes and files keep the bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/terminal_text_output.h"
#include "records/terminal_text.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace kavenor::testing {
namespace {

struct TerminalCase {
  std::string name;
  std::string raw;    // a name as given
  std::string shown;  // the same name as a terminal shows it
  friend void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.name; }
};

class MarginOnATerminal : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(MarginOnATerminal, TerminalSafeShowsControlBytesAsQuestionMarks) {
  EXPECT_EQ(terminalSafe(GetParam().raw, true), GetParam().shown);
  EXPECT_EQ(terminalSafe(GetParam().raw + "\n", true), GetParam().shown + "\n");
}

// A usage error names the picture: on a terminal its bytes are shown, on
// a pipe they are kept.
TEST_P(MarginOnATerminal, UsageErrorOnStandardError) {
  const TerminalCase& c = GetParam();
  TempFolder folder;
  for (const bool terminal : {true, false}) {
    ProgramOptions options;
    options.binary = KAVENOR_MARGIN_BINARY;
    options.arguments = {"--plot", c.raw + ".jpg", "x"};
    options.error_on_terminal = terminal;
    const ProgramResult r = runProgram(folder.path(), "", options);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "kavenor-margin: the picture '" + (terminal ? c.shown : c.raw) +
                         ".jpg' must end in .png or .svg\nTry 'kavenor-margin --help' for the "
                         "usage.\n")
        << (terminal ? "terminal" : "pipe");
  }
}

// The report names the file: on a terminal its bytes are shown, on a pipe
// they are kept.
TEST_P(MarginOnATerminal, ReportOnStandardOutput) {
  const TerminalCase& c = GetParam();
  TempFolder folder;
  folder.write(c.raw + ".txt", "1 2.5\n2 3.5\n");
  for (const bool terminal : {true, false}) {
    ProgramOptions options;
    options.binary = KAVENOR_MARGIN_BINARY;
    options.arguments = {c.raw + ".txt"};
    options.output_on_terminal = terminal;
    const ProgramResult r = runProgram(folder.path(), "", options);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string line = "\n" + (terminal ? c.shown : c.raw) + ".txt: 2 isomers\n";
    EXPECT_NE(r.out.find(line), std::string::npos) << (terminal ? "terminal" : "pipe") << r.out;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, MarginOnATerminal,
    ::testing::Values(TerminalCase{"escape_sequence", "ok\x1b[2J", "ok?[2J"},
                      TerminalCase{"title_sequence_with_bell", "\x1b]0;T\a", "?]0;T?"},
                      TerminalCase{"tab_and_carriage_return", "a\tb\rc", "a?b?c"},
                      TerminalCase{"delete", "a\x7f" "b", "a?b"},
                      TerminalCase{"c1_control_introducer", "a\x9b" "2J", "a?2J"},
                      TerminalCase{"c1_range_ends", "\x80-\x9f", "?-?"},
                      TerminalCase{"c1_introducer_in_utf8", "a\xc2\x9b" "2J", "a?2J"},
                      TerminalCase{"utf8_letters_kept", "C\xc3\xa9\xc2\xa0x", "C\xc3\xa9\xc2\xa0x"},
                      TerminalCase{"utf8_letter_with_continuation_in_c1_range_kept",
                                   "\xc4\x80\xe2\x80\x9c", "\xc4\x80\xe2\x80\x9c"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kavenor::testing
