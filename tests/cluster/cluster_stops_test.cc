// A termination request to a job of three ranks, as a batch system sends it
// to the launcher, and the resumed job: rank 0's report, whole records and
// blocks, and after the resume the files of one uninterrupted process.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <signal.h>

#include <string>
#include <vector>

#include "faults/fault_support.h"

namespace kavenor::testing {
namespace {

// A C60 listing block: its heading record and 60 rows, each with CR LF.
constexpr std::size_t kBlockLength = (43 + 2) + 60 * (60 + 2);

std::string longAnswers() {
  return answers({kLongGraph, "60", std::to_string(kLongIsomers), "1", "result.txt", ""});
}

// The program under mpirun with the tests' ranks, with `arguments`.
ProgramOptions underMpirun(const std::vector<std::string>& arguments) {
  ::setenv("OMPI_ALLOW_RUN_AS_ROOT", "1", 1);
  ::setenv("OMPI_ALLOW_RUN_AS_ROOT_CONFIRM", "1", 1);
  ProgramOptions options;
  options.binary = KAVENOR_MPIEXEC;
  options.arguments = {"-q", "-n", std::to_string(KAVENOR_TEST_RANKS), "--oversubscribe",
                       KAVENOR_BINARY};
  options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
  options.timeout_signal = SIGTERM;
  return options;
}

TEST(ClusterStops, TerminationRequestToTheLauncherThenResume) {
  TempFolder full;
  writeLongGraph(full);
  ProgramResult uninterrupted = runProgram(full.path(), longAnswers());
  ASSERT_EQ(uninterrupted.status, 0) << uninterrupted.err;

  TempFolder folder;
  writeLongGraph(folder);
  ProgramOptions stopped = underMpirun({});
  stopped.signal_after_output = crlf("\n") + "        2000 ";
  stopped.signal_to_send = SIGTERM;
  ProgramResult first = runProgram(folder.path(), longAnswers(), stopped);
  EXPECT_NE(first.status, 0);
  EXPECT_EQ(reportLines(first.err),
            "kavenor: error (200): program aborting due to process-TERMINATE event\n");
  const std::string result = folder.read("result.txt");
  EXPECT_TRUE(wholeCorrectRecords(result, full.read("result.txt")));
  const std::size_t records = result.size() / kRecordLength;
  EXPECT_LT(records, static_cast<std::size_t>(kLongIsomers));
  const std::string listing = folder.read("isomat.txt");
  EXPECT_EQ(listing.size() % kBlockLength, 0u);
  EXPECT_EQ(full.read("isomat.txt").compare(0, listing.size(), listing), 0);

  ProgramResult resumed = runProgram(folder.path(), longAnswers(), underMpirun({"--resume"}));
  EXPECT_EQ(resumed.status, 0) << resumed.err;
  for (const char* file : {"result.txt", "isomat.txt", "relat.txt"}) {
    EXPECT_TRUE(folder.read(file) == full.read(file)) << file << " after " << records;
  }
}

}  // namespace
}  // namespace kavenor::testing
