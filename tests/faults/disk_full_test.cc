// A disk that fills up while an output file is written: the child gets a
// file size limit with every signal at its default disposition, as a batch
// system sets it, so that the write crossing the limit raises SIGXFSZ,
// which the program must survive, and then fails with EFBIG as on a full
// disk. The file keeps whole records (whole blocks for the listing) only.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <functional>
#include <string>

#include "faults/fault_support.h"

namespace kavenor::testing {
namespace {

// Bytes of one block of the C60 listing: the header and 60 rows, CR LF each.
constexpr std::size_t kListingBlock = 45 + 60 * 62;
// Bytes of one pair record of the relation file.
constexpr std::size_t kPairRecord = 26;

// The full contents of a file that a cut-short run must be a prefix of.
using FullFile = std::function<std::string()>;

// result.txt of C60 computed in a fresh folder, for the load branch.
std::string c60Result() {
  static const std::string result = [] {
    TempFolder folder;
    folder.copyData("C60.w0d");
    runProgram(folder.path(), computeAnswers("C60.w0d", kC60Isomers) +
                                  answers({"result.txt", ""}));
    return folder.read("result.txt");
  }();
  return result;
}

// isomat.txt of the first three C60 isomers.
std::string c60ListingOfThree() {
  static const std::string listing = [] {
    TempFolder folder;
    folder.copyData("C60.w0d");
    runProgram(folder.path(), answers({"C60.w0d", "60", "3", "1", "result.txt", ""}));
    return folder.read("isomat.txt");
  }();
  return listing;
}

// relat.txt of the C60 result.txt matched against itself.
std::string c60RelationWithItself() {
  static const std::string relation = [] {
    TempFolder folder;
    folder.write("result.txt", c60Result());
    runProgram(folder.path(),
               answers({"result.txt", "60", std::to_string(kC60Isomers), "result.txt", ""}));
    return folder.read("relat.txt");
  }();
  return relation;
}

const std::string kMatchResultWithItself =
    answers({"result.txt", "60", std::to_string(kC60Isomers), "result.txt", ""});

struct DiskFullCase {
  const char* name;
  bool one_core;
  std::string input;
  rlim_t limit;
  const char* file;  // the file that crosses the limit first
  int unit;
  std::size_t whole;  // bytes of one record or block of that file
  FullFile full;      // what the file holds after a run without the limit
};

void PrintTo(const DiskFullCase& c, std::ostream* out) { *out << c.name; }

class DiskFull : public ::testing::TestWithParam<DiskFullCase> {};

TEST_P(DiskFull, WriteStopKeepsEveryCompletedRecord) {
  const DiskFullCase& c = GetParam();
  TempFolder folder;
  folder.copyData("C60.w0d");
  if (c.file == std::string("relat.txt")) folder.write("result.txt", c60Result());
  ProgramOptions options;
  options.one_core = c.one_core;
  const rlim_t limit_bytes = c.limit;
  options.in_child = [limit_bytes] {
    rlimit limit{limit_bytes, limit_bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  };
  ProgramResult run = runProgram(folder.path(), c.input, options);

  EXPECT_EQ(run.signal, 0) << "the program died of a signal";
  EXPECT_EQ(run.status, 38);
  EXPECT_EQ(reportLines(run.err),
            inFolder("kavenor: File too large\n"
                     "kavenor: severe (38): error during write, unit " +
                         std::to_string(c.unit) + ", file {folder}/" + c.file + "\n",
                     folder));
  std::string kept = folder.read(c.file);
  EXPECT_EQ(kept.size(), c.limit / c.whole * c.whole)
      << "every record or block that fitted under the limit is in the file, and no part of "
         "the next";
  EXPECT_EQ(kept, c.full().substr(0, kept.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Files, DiskFull,
    ::testing::Values(
        DiskFullCase{"ResultWithWorkers", false, computeAnswers("C60.w0d", kC60Isomers), 1000,
                     "result.txt", 12, kRecordLength, fullLongResult},
        DiskFullCase{"ResultInOneFlow", true, computeAnswers("C60.w0d", kC60Isomers), 1000,
                     "result.txt", 12, kRecordLength, fullLongResult},
        DiskFullCase{"ListingWithWorkers", false,
                     answers({"C60.w0d", "60", std::to_string(kC60Isomers), "1"}), 10000,
                     "isomat.txt", 11, kListingBlock, c60ListingOfThree},
        DiskFullCase{"ListingInOneFlow", true,
                     answers({"C60.w0d", "60", std::to_string(kC60Isomers), "1"}), 10000,
                     "isomat.txt", 11, kListingBlock, c60ListingOfThree},
        DiskFullCase{"RelationFile", false, kMatchResultWithItself, 1000, "relat.txt", 11,
                     kPairRecord, c60RelationWithItself}),
    [](const ::testing::TestParamInfo<DiskFullCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kavenor::testing
