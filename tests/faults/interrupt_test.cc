// The keyboard interrupts, sent while a read waits for an answer and while
// the compute loop runs: the report, the exit status, and a result.txt of
// whole, correct records only.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "faults/fault_support.h"

namespace kavenor::testing {
namespace {

struct InterruptEvent {
  int signal;
  const char* event;
  int status;
};

const InterruptEvent kEvents[] = {
    {SIGINT, "control-C", 130},
    {SIGQUIT, "control-BREAK", 1},
    {SIGHUP, "window-CLOSE", 2},
};

std::string reportOf(const InterruptEvent& e) {
  return std::string("kavenor: error (200): program aborting due to ") + e.event + " event\n";
}

// How many Fingerprint records follow "Please wait..." on the console, each
// equal to the full run's record at its place.
std::size_t consoleRecords(const std::string& out, const std::string& full) {
  const std::string wait = " Please wait...\r\n";
  std::size_t at = out.find(wait);
  if (at == std::string::npos) return 0;
  at += wait.size();
  std::size_t count = 0;
  while (at + kRecordLength <= out.size() &&
         out.compare(at, kRecordLength, full, count * kRecordLength, kRecordLength) == 0) {
    ++count;
    at += kRecordLength;
  }
  return count;
}

TEST(Interrupt, WhileTheFileNameIsAwaited) {
  for (const InterruptEvent& e : kEvents) {
    TempFolder folder;
    ProgramOptions options;
    options.signal_after_output = "Input filename";
    options.signal_to_send = e.signal;
    ProgramResult run = runProgram(folder.path(), "", options);
    EXPECT_EQ(run.status, e.status) << e.event;
    EXPECT_EQ(reportLines(run.err), reportOf(e));
    EXPECT_NE(run.err.find("\nmodule "), std::string::npos) << "the routine listing follows";
  }
}

class InterruptInLoop : public ::testing::TestWithParam<bool> {};

TEST_P(InterruptInLoop, LeavesWholeCorrectRecords) {
  const std::string& full = fullLongResult();
  for (const InterruptEvent& e : kEvents) {
    TempFolder folder;
    writeLongGraph(folder);
    ProgramOptions options;
    options.one_core = GetParam();
    options.signal_after_output = "         100 ";
    options.signal_to_send = e.signal;
    ProgramResult run =
        runProgram(folder.path(), computeAnswers(kLongGraph, kLongIsomers), options);

    EXPECT_EQ(run.status, e.status) << e.event;
    EXPECT_EQ(reportLines(run.err), reportOf(e));
    std::string result = folder.read("result.txt");
    EXPECT_TRUE(wholeCorrectRecords(result, full)) << e.event;
    std::size_t records = result.size() / kRecordLength;
    std::size_t shown = consoleRecords(run.out, full);
    EXPECT_GE(shown, 100u);
    EXPECT_LT(shown, static_cast<std::size_t>(kLongIsomers)) << "the loop was over first";
    EXPECT_TRUE(records == shown || records + 1 == shown)
        << records << " records in the file, " << shown << " on the console: each goes "
        << "to the console first, then to the file";
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, InterruptInLoop, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("OneWorker") : std::string("Workers");
                         });

}  // namespace
}  // namespace kavenor::testing
