// A disk that fills up while result.txt is written: the child gets a file
// size limit, with SIGXFSZ ignored (an ignored disposition survives exec),
// so that the write crossing it fails with EFBIG as on a full disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "faults/fault_support.h"

namespace kavenor::testing {
namespace {

// With worker threads, and in one flow on one core.
class DiskFull : public ::testing::TestWithParam<bool> {};

TEST_P(DiskFull, WriteStopKeepsEveryCompletedRecord) {
  constexpr rlim_t kLimit = 1000;
  TempFolder folder;
  folder.copyData("C60.w0d");
  ProgramOptions options;
  options.one_core = GetParam();
  options.in_child = [] {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{kLimit, kLimit};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  };
  ProgramResult run =
      runProgram(folder.path(), computeAnswers("C60.w0d", kC60Isomers), options);

  EXPECT_EQ(run.status, 38);
  EXPECT_EQ(reportLines(run.err),
            inFolder("kavenor: File too large\n"
                     "kavenor: severe (38): error during write, unit 12, file @/result.txt\n",
                     folder));
  std::string result = folder.read("result.txt");
  EXPECT_TRUE(wholeCorrectRecords(result, fullLongResult()));
  EXPECT_EQ(result.size(), kLimit / kRecordLength * kRecordLength)
      << "every record that fitted under the limit is in the file";
}

INSTANTIATE_TEST_SUITE_P(Paths, DiskFull, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("OneWorker") : std::string("Workers");
                         });

}  // namespace
}  // namespace kavenor::testing
