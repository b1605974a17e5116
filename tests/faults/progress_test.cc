// The progress of the compute branch: SIGUSR1 writes one line to standard
// error and leaves standard output and the files exactly as they are; with
// standard error on a terminal and standard output not, the line is kept up
// to date in place and erased at the end; otherwise nothing is written.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include "faults/fault_support.h"

namespace kavenor::testing {
namespace {

const std::regex kProgressLine(
    "kavenor: [0-9]+ of 7248 isomers done, [0-9]+\\.[0-9] isomers/s, [0-9]+:[0-9]{2}:[0-9]{2} "
    "elapsed, about ([0-9]+:[0-9]{2}:[0-9]{2}|\\?) remaining");

std::string c60Answers() {
  return answers({"C60x4.w0d", "60", "7248", "1", "result.txt", ""});
}

// The C60 set four times over in one graph file (7248 isomers): a run on
// one core, long enough (most of a second or more) for a line in place to
// change several times.
std::string fourTimesC60() {
  const std::string c60 = dataText("C60.w0d");
  const std::size_t body = c60.find('\n') + 1;
  std::string text = c60;
  for (int copy = 1; copy < 4; ++copy) text += c60.substr(body);
  return text;
}
struct C60Run {
  ProgramResult result;
  std::string files;  // result.txt, isomat.txt and relat.txt one after another
};

C60Run runC60(ProgramOptions options) {
  TempFolder folder;
  folder.write("C60x4.w0d", fourTimesC60());
  options.one_core = true;
  C60Run run{runProgram(folder.path(), c60Answers(), options), ""};
  for (const char* file : {"result.txt", "isomat.txt", "relat.txt"}) {
    if (folder.exists(file)) run.files += folder.read(file);
  }
  return run;
}

const C60Run& plainRun() {
  static const C60Run run = runC60({});
  return run;
}

TEST(Progress, SigusrOneWritesOneLineAndChangesNothingElse) {
  ProgramOptions options;
  options.signal_after_output = crlf("\n") + "         100 ";
  options.signal_to_send = SIGUSR1;
  const C60Run run = runC60(options);
  EXPECT_EQ(run.result.signal, 0);
  EXPECT_EQ(run.result.status, 0);
  ASSERT_FALSE(run.result.err.empty()) << "no progress line";
  EXPECT_EQ(run.result.err.back(), '\n');
  const std::string line = run.result.err.substr(0, run.result.err.size() - 1);
  EXPECT_TRUE(std::regex_match(line, kProgressLine)) << run.result.err;
  EXPECT_TRUE(run.result.out == plainRun().result.out) << "standard output changed";
  EXPECT_TRUE(run.files == plainRun().files) << "the files changed";
}

// At the first prompt, with no answer given: SIGUSR1 neither ends the run
// nor writes anything; the interrupt key sent after it ends the run with
// its report alone.
TEST(Progress, SigusrOneAtAPromptWritesNothing) {
  TempFolder folder;
  ProgramOptions options;
  options.signal_after_output = " Input filename\r\n";
  options.when_output_seen = [](pid_t program) {
    ::kill(program, SIGUSR1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(program, SIGINT);
  };
  ProgramResult run = runProgram(folder.path(), "", options);
  EXPECT_EQ(run.signal, 0) << "SIGUSR1 ended the run";
  EXPECT_EQ(run.status, 130);
  EXPECT_EQ(reportLines(run.err),
            "kavenor: error (200): program aborting due to control-C event\n");
}

// Standard error on a terminal, standard output to a pipe: the line is
// rewritten in place ("\r" and the new line, blanks over what is left of a
// longer one) and blanked at the end; no line end is written.
TEST(Progress, LineInPlaceOnATerminalIsErasedAtTheEnd) {
  ProgramOptions options;
  options.error_on_terminal = true;
  const C60Run run = runC60(options);
  EXPECT_EQ(run.result.status, 0);
  const std::string& err = run.result.err;
  EXPECT_EQ(err.find('\n'), std::string::npos) << err;
  ASSERT_GE(err.size(), 2u);
  EXPECT_EQ(err.front(), '\r');
  EXPECT_EQ(err.back(), '\r');
  std::size_t lines = 0;
  for (std::size_t at = 1; at < err.size();) {
    const std::size_t end = err.find('\r', at);
    std::string piece = err.substr(at, end - at);
    at = end + 1;
    if (piece.find_first_not_of(' ') == std::string::npos) continue;
    piece.erase(piece.find_last_not_of(' ') + 1);  // the blanks over a longer line
    ++lines;
    EXPECT_TRUE(std::regex_match(piece, kProgressLine)) << piece;
  }
  EXPECT_GE(lines, 2u) << "the line was not kept up to date";
  const std::size_t last = err.rfind('\r', err.size() - 2);
  EXPECT_EQ(err.substr(last + 1, err.size() - last - 2).find_first_not_of(' '),
            std::string::npos)
      << "the line is not erased at the end";
  EXPECT_TRUE(run.result.out == plainRun().result.out) << "standard output changed";
  EXPECT_TRUE(run.files == plainRun().files);
}

// A report that ends the run while the line is shown starts on a blanked
// line of its own.
TEST(Progress, AReportErasesTheLineInPlaceFirst) {
  ProgramOptions options;
  options.error_on_terminal = true;
  options.signal_after_output = crlf("\n") + "        7000 ";
  options.signal_to_send = SIGTERM;
  const C60Run run = runC60(options);
  EXPECT_EQ(run.result.status, 143);
  const std::string& err = run.result.err;
  const std::size_t last = err.rfind('\r');
  ASSERT_NE(last, std::string::npos) << "no line was shown in place: " << err;
  const std::size_t before = err.rfind('\r', last - 1);
  ASSERT_NE(before, std::string::npos);
  EXPECT_EQ(err.substr(before + 1, last - before - 1).find_first_not_of(' '), std::string::npos)
      << "the line was not blanked";
  EXPECT_EQ(reportLines(err.substr(last + 1)),
            "kavenor: error (200): program aborting due to process-TERMINATE event\n");
}

}  // namespace
}  // namespace kavenor::testing
