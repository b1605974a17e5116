// The final wait never reads standard input past the line it took, so a
// script that feeds the answers finds the rest (what the wait takes is in
// the transcripts of tests/cli).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_folder.h"
#include "support/text_compare.h"

namespace kavenor::testing {
namespace {

const std::string kFinalRecords =
    " Press Enter to exit\r\n (press Enter to continue)\r\n";
const std::string kOneFingerprint = "           1  -31.5278640450004     \r\n";

// Runs `{ kavenor; echo status=$?; cat; }` in `folder`, standard input from
// a pipe or from a regular file holding `input`; returns standard output.
std::string runBeforeCat(const TempFolder& folder, const std::string& input,
                         bool input_from_file) {
  int input_fd = -1;
  if (input_from_file) {
    folder.write("script-input.txt", input);
    input_fd = ::open((folder / "script-input.txt").c_str(), O_RDONLY);
  } else {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    // The input is far below the pipe's capacity, so it is written whole.
    if (::write(fds[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
      return "write failed";
    }
    ::close(fds[1]);
    input_fd = fds[0];
  }
  const std::string out_name = (folder / "script-output.txt").string();
  pid_t child = ::fork();
  if (child == 0) {
    int out_fd = ::open(out_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int null_fd = ::open("/dev/null", O_WRONLY);
    ::dup2(input_fd, 0);
    ::dup2(out_fd, 1);
    ::dup2(null_fd, 2);
    if (::chdir(folder.path().c_str()) != 0) ::_exit(126);
    ::execl("/bin/sh", "sh", "-c", "\"$1\"; echo \"status=$?\"; cat", "sh", KAVENOR_BINARY,
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(input_fd);
  int status = 0;
  ::waitpid(child, &status, 0);
  return readFile(out_name);
}

struct ScriptCase {
  const char* label;
  std::vector<std::string> lines;  // the answers, the final line, then the rest
  std::string rest;                // what `cat` must print
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.label; }

class LinesAfterTheRun : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(LinesAfterTheRun, AreLeftForTheNextReader) {
  const ScriptCase& c = GetParam();
  for (bool from_file : {false, true}) {
    SCOPED_TRACE(from_file ? "standard input is a file" : "standard input is a pipe");
    TempFolder folder;
    folder.copyData("C20.w0d");

    std::string out = runBeforeCat(folder, answers(c.lines), from_file);

    EXPECT_TRUE(endsWith(out, kFinalRecords + "status=0\n" + c.rest)) << out;
    EXPECT_EQ(folder.read("result.txt"), kOneFingerprint);
    EXPECT_EQ(folder.read("relat.txt"), "           1           1\r\n");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Script, LinesAfterTheRun,
    ::testing::Values(
        ScriptCase{"after_an_empty_line",
                   {"C20.w0d", "20", "1", "1", "result.txt", "", "after 1", "after 2"},
                   "after 1\nafter 2\n"},
        ScriptCase{"after_a_line_with_text",
                   {"C20.w0d", "20", "1", "0", "result.txt", "bye", "", "result.txt", "20"},
                   "\nresult.txt\n20\n"},
        ScriptCase{"after_answers_with_extra_values",
                   {"C20.w0d", "20 30", "1,2", "1.5 7", "result.txt", "", "after"},
                   "after\n"}),
    [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace kavenor::testing
