// The run-time stops of the dialogue that its transcripts (tests/cli)
// cannot express: a report that depends on the platform, standard error on
// a terminal, and a size check that needs 4 GiB of mappable memory.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_folder.h"
#include "support/text_compare.h"

namespace kavenor::testing {
namespace {

const std::string kNamePrompt = " Input filename\r\n";

// A blank line gives an empty name, which the platform reports missing.
TEST(CurrentFileStop, BlankNameIsMissing) {
  TempFolder folder;
  ProgramResult run = runProgram(folder.path(), answers({"    ", "20"}));
  EXPECT_EQ(run.status, 29);
  const std::string report = reportLines(run.err);
  EXPECT_EQ(report.rfind("kavenor: severe (29): file not found, unit 10, file ", 0), 0u)
      << report;
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1);
  EXPECT_TRUE(endsWith(run.out, kNamePrompt)) << run.out;
}

// A name from a list of file names must not drive the user's terminal, by
// C0, DEL or C1 (lone or UTF-8 encoded); other UTF-8 stays readable
// (scripts that read the report from a pipe get the bytes as typed: that
// case is a transcript).
TEST(CurrentFileStop, ControlBytesAsQuestionMarksOnATerminal) {
  TempFolder folder;
  ProgramOptions options;
  options.error_on_terminal = true;
  const std::string name = "\x1b[31m\tred\x7f\x9b" "1m\xc2\x9b" "2J\xc3\xa9";
  ProgramResult run = runProgram(folder.path(), answers({name, "20", "1", "0"}), options);

  EXPECT_EQ(run.status, 29);
  EXPECT_EQ(reportLines(run.err),
            inFolder("kavenor: severe (29): file not found, unit 10, file "
                     "{folder}/?[31m?red??1m?2J\xc3\xa9\n",
                     folder));
  EXPECT_TRUE(endsWith(run.out, kNamePrompt)) << run.out;
  EXPECT_FALSE(folder.exists("result.txt"));
}

// Which words end the dialogue with the syntax stop and which with the
// conversion stop, at each count that it asks for (a word read as a
// logical or a special real value is the conversion stop).
TEST(CountAnswer, WordsGiveTheSyntaxOrTheConversionStop) {
  struct WordCase {
    const char* word;
    int status;
  };
  const WordCase words[] = {
      {"yes", 59}, {"y", 59},   {"abc", 59}, {"x", 59},  {"+", 59},   {"20a", 59},
      {"0x10", 59}, {"T", 64},  {"F", 64},   {"no", 64}, {"n", 64},   {".T.", 64},
      {"true", 64}, {"nan", 64}, {"inf", 64}, {"'a'", 64}, {"2147483648", 64},
  };
  const char* const stop_text[] = {"list-directed I/O syntax error", "input conversion error"};
  for (int at = 1; at <= 3; ++at) {
    for (const WordCase& c : words) {
      std::vector<std::string> lines = {"C20.w0d", "20", "1", "0", "result.txt", ""};
      lines[static_cast<std::size_t>(at)] = c.word;
      TempFolder folder;
      folder.copyData("C20.w0d");
      ProgramResult run = runProgram(folder.path(), answers(lines));
      EXPECT_EQ(run.status, c.status) << c.word << " as answer " << at;
      const std::string expected = "kavenor: severe (" + std::to_string(c.status) +
                                   "): " + stop_text[c.status == 64 ? 1 : 0];
      EXPECT_EQ(reportLines(run.err).rfind(expected, 0), 0u)
          << c.word << " as answer " << at << ": " << run.err;
    }
  }
}

// Whether this machine lets one process map `bytes` of untouched memory.
bool canMap(std::uint64_t bytes) {
  void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return false;
  ::munmap(memory, bytes);
  return true;
}

TEST(ArraySizeCheck, LargestMatrixPassesAndTheLoadBranchGoesOn) {
  const std::uint64_t matrix_bytes = 23170ull * 23170ull * 8ull;
  ASSERT_LE(matrix_bytes, 0xFFFFFFFFull);
  if (!canMap(matrix_bytes)) GTEST_SKIP() << "this machine cannot map 4 GiB";
  TempFolder folder;
  folder.write("result.txt", "           1  -31.5278640450004     \r\n");

  ProgramResult run =
      runProgram(folder.path(), answers({"result.txt", "23170", "1", "result.txt", ""}));

  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(endsWith(run.out, " Press Enter to exit\r\n (press Enter to continue)\r\n"));
  EXPECT_EQ(folder.read("relat.txt"), "           1           1\r\n");
}

}  // namespace
}  // namespace kavenor::testing
