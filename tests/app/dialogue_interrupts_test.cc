// A keyboard interrupt while the dialogue waits for an answer ends the run
// at once: one report line naming the event, the listing of active
// routines, the files closed and kept, and the event's exit status.
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace kavenor::testing {
namespace {

struct InterruptCase {
  const char* label;
  int signal;
  const char* event;
  int status;
  std::string input;   // written before the signal; standard input stays open
  std::string prompt;  // the last record on standard output, sent before the signal
  bool computed;       // the compute branch has written its files
};

void PrintTo(const InterruptCase& c, std::ostream* os) { *os << c.label; }

const std::string kAtomsPrompt = " Input number of atoms";
const std::string kOtherPrompt = " Make connection for the result with which file?";

class Interrupt : public ::testing::TestWithParam<InterruptCase> {};

TEST_P(Interrupt, WhileAReadWaitsEndsTheRun) {
  const InterruptCase& c = GetParam();
  TempFolder folder;
  folder.copyData("C20.w0d");
  ProgramOptions options;
  options.signal_after_output = c.prompt + "\r\n";
  options.signal_to_send = c.signal;

  ProgramResult run = runProgram(folder.path(), c.input, options);

  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(reportLines(run.err), std::string("kavenor: error (200): program aborting due to ") +
                                      c.event + " event\n");
  EXPECT_NE(run.err.find("\nmodule "), std::string::npos) << run.err;
  const std::string tail = c.prompt + "\r\n";
  ASSERT_GE(run.out.size(), tail.size());
  EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);
  EXPECT_EQ(folder.exists("result.txt"), c.computed);
  if (c.computed) {
    EXPECT_EQ(folder.read("result.txt"), "           1  -31.5278640450004     \r\n");
    EXPECT_EQ(folder.read("isomat.txt").size(), (43u + 2u) + 20u * (20u + 2u));
  }
  EXPECT_FALSE(folder.exists("relat.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Events, Interrupt,
    ::testing::Values(
        InterruptCase{"control_c", SIGINT, "control-C", 130, "C20.w0d\n", kAtomsPrompt,
                      false},
        InterruptCase{"control_break", SIGQUIT, "control-BREAK", 1, "C20.w0d\n", kAtomsPrompt,
                      false},
        InterruptCase{"window_close", SIGHUP, "window-CLOSE", 2, "C20.w0d\n", kAtomsPrompt,
                      false},
        InterruptCase{"control_c_after_computing", SIGINT, "control-C", 130,
                      "C20.w0d\n20\n1\n1\n", kOtherPrompt, true}),
    [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace kavenor::testing
