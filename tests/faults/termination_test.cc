// A termination request (SIGTERM, what a batch system's time limit and
// cancel send) and the end of the CPU-time limit (SIGXCPU) are stops, not
// deaths: sent at random moments of a C80 run with the listing on, they
// leave whole records in result.txt and whole blocks in isomat.txt every
// time, the report on standard error and the exit status 128 + the signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <random>
#include <string>

#include "faults/c80_job.h"

namespace kavenor::testing {
namespace {

std::string reportOf(const char* event) {
  return std::string("kavenor: error (200): program aborting due to ") + event + " event\n";
}

// Checks what a run ended by `event` left in `folder`; the number of records.
std::size_t expectStoppedRun(const ProgramResult& run, const TempFolder& folder, int status,
                             const char* event) {
  const C80Job& job = c80Job();
  EXPECT_EQ(run.signal, 0) << "the program died of its signal";
  EXPECT_EQ(run.status, status);
  EXPECT_EQ(reportLines(run.err), reportOf(event));
  EXPECT_NE(run.err.find("\nmodule "), std::string::npos) << "the routine listing follows";
  const std::string result = folder.read("result.txt");
  EXPECT_TRUE(wholeCorrectRecords(result, job.result));
  const std::size_t records = result.size() / kRecordLength;
  EXPECT_TRUE(wholeBlocks(folder.read("isomat.txt"), records, job));
  return records;
}

TEST(TerminationRequest, LeavesWholeRecordsAndBlocksAtRandomMoments) {
  const C80Job& job = c80Job();
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // The moment: when the console shows the record of a random isomer, while
  // the main flow goes on writing the next ones.
  std::uniform_int_distribution<int> isomer(1, kC80Isomers / 4);
  for (int attempt = 0; attempt < 10; ++attempt) {
    const int at = isomer(random);
    SCOPED_TRACE("SIGTERM after the record of isomer " + std::to_string(at));
    TempFolder folder;
    job.copyGraphTo(folder);
    ProgramOptions options;
    options.signal_after_output = recordShown(at);
    options.signal_to_send = SIGTERM;
    ProgramResult run = runProgram(folder.path(), c80Answers(), options);
    std::size_t records = expectStoppedRun(run, folder, 143, "process-TERMINATE");
    EXPECT_GE(records + 1, static_cast<std::size_t>(at));
    EXPECT_LT(records, static_cast<std::size_t>(kC80Isomers)) << "the loop was over first";
    EXPECT_FALSE(folder.exists("relat.txt"));
  }
}

// The real limit: the soft CPU-time limit of 1 s sends SIGXCPU to a run
// that needs far more (the hard limit, which kills, is far away).
TEST(CpuTimeLimit, EndsTheRunWithWholeRecordsAndBlocks) {
  TempFolder folder;
  c80Job().copyGraphTo(folder);
  ProgramOptions options;
  options.in_child = [] {
    rlimit limit{1, 120};
    ::setrlimit(RLIMIT_CPU, &limit);
  };
  ProgramResult run = runProgram(folder.path(), c80Answers(), options);
  std::size_t records = expectStoppedRun(run, folder, 152, "cpu-LIMIT");
  EXPECT_LT(records, static_cast<std::size_t>(kC80Isomers));
}

}  // namespace
}  // namespace kavenor::testing
