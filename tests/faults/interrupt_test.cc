// The keyboard interrupts and the termination requests, sent while a read waits for an answer and while
// the compute loop runs: the report, the exit status, the listing of active
// routines, the files closed and kept, and a result.txt of whole, correct
// records only.
#include <gtest/gtest.h>
#include <signal.h>

#include <ostream>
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
    {SIGTERM, "process-TERMINATE", 143},
    {SIGXCPU, "cpu-LIMIT", 152},
};

std::string reportOf(const InterruptEvent& e) {
  return std::string("kavenor: error (200): program aborting due to ") + e.event + " event\n";
}

// A read that waits for an answer: the answers written before it (standard
// input stays open), the prompt it waits after, and whether the compute
// branch has written its files by then.
struct WaitCase {
  const char* label;
  std::string input;
  std::string prompt;
  bool computed;
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.label; }

class InterruptWhileWaiting : public ::testing::TestWithParam<WaitCase> {};

TEST_P(InterruptWhileWaiting, EndsTheRunAtOnceForEachEvent) {
  const WaitCase& c = GetParam();
  for (const InterruptEvent& e : kEvents) {
    SCOPED_TRACE(e.event);
    TempFolder folder;
    folder.copyData("C20.w0d");
    ProgramOptions options;
    options.signal_after_output = c.prompt + "\r\n";
    options.signal_to_send = e.signal;

    ProgramResult run = runProgram(folder.path(), c.input, options);

    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, e.status);
    EXPECT_EQ(reportLines(run.err), reportOf(e));
    EXPECT_NE(run.err.find("\nmodule "), std::string::npos) << "the routine listing follows";
    EXPECT_TRUE(endsWith(run.out, c.prompt + "\r\n")) << run.out;
    EXPECT_EQ(folder.exists("result.txt"), c.computed);
    if (c.computed) {
      EXPECT_EQ(folder.read("result.txt"), "           1  -31.5278640450004     \r\n");
      EXPECT_EQ(folder.read("isomat.txt").size(), (43u + 2u) + 20u * (20u + 2u));
    }
    EXPECT_FALSE(folder.exists("relat.txt"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Reads, InterruptWhileWaiting,
    ::testing::Values(WaitCase{"file_name", "", " Input filename", false},
                      WaitCase{"atom_count", "C20.w0d\n", " Input number of atoms", false},
                      WaitCase{"other_file_after_computing", "C20.w0d\n20\n1\n1\n",
                               " Make connection for the result with which file?", true}),
    [](const auto& info) { return info.param.label; });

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
