// The whole job on three isomers of C60: Fingerprints computed from a graph
// file, then matched with another fingerprint file made from them. The
// expected bytes hold the computed Fingerprints, so this run is checked
// here and not as a transcript.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/graph_files.h"
#include "support/match_texts.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace kavenor::testing {
namespace {

constexpr int kAtoms = 60;

class ThreeIsomers : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.write("three.w0d", graphFileOf("C60.w0d", kAtoms, {1, 2, 1754}));
    // A first run, matched with its own result, gives the Fingerprints.
    first_ = runProgram(folder_.path(),
                        answers({"three.w0d", "60", "3", "0", "result.txt", ""}));
    ASSERT_EQ(first_.status, 0) << first_.err;
    records_ = folder_.read("result.txt");
    values_ = fingerprintsOf(records_);
    ASSERT_EQ(values_.size(), 3u);
    for (int a = 0; a < 3; ++a) {
      for (int b = a + 1; b < 3; ++b) ASSERT_GT(std::fabs(values_[a] - values_[b]), 1E-9);
    }
  }

  TempFolder folder_;
  ProgramResult first_;          // the first run, no listing
  std::string records_;          // "result.txt" of the three isomers
  std::vector<double> values_;   // their Fingerprints as the file gives them
};

TEST_F(ThreeIsomers, TheTypicalRunRecordByRecord) {
  // Isomer 1 agrees with 2 of the other file, 2 with 1, and 3 with none:
  // the third record lies twice the tolerance away from isomer 3.
  folder_.write("other.txt", fingerprintFile({values_[1], values_[0], values_[2] + 2.0E-10}));
  ProgramResult run =
      runProgram(folder_.path(), answers({"three.w0d", "60", "3", "1", "other.txt", ""}));

  const std::string expected =
      std::string(kBanner) +
      " Input number of atoms\r\n"
      " Input number of isomers recorded in this file\r\n"
      " If also output reformatted adjacent matrix? 0/1=no/yes\r\n"
      " Please wait...\r\n" +
      records_ +
      "Done! The results shown above have also been outputted to result.txt in current "
      "folder\r\n"
      "Reformatted adjacent matrix has been outputted to isomat.txt in current folder\r\n"
      " \r\n"
      " Make connection for the result with which file?\r\n"
      " The connection between isomers recorded in the two files\r\n"
      "      Current file                   Another file\r\n"
      "           1           -------->           2\r\n"
      "           2           -------->           1\r\n"
      "Warning: Cannot find connection for isomer           3 of current file\r\n"
      "Done! The relationship shown above has also been outputted to relat.txt in current "
      "folder\r\n"
      " You may need to lower the criteria for comparison\r\n"
      " Press Enter to exit\r\n"
      " (press Enter to continue)\r\n";
  EXPECT_EQ(run.out, expected);
  // 30 records, of which the user typed 5.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 25);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(folder_.read("relat.txt"),
            "           1           2\r\n"
            "           2           1\r\n"
            "           3  ????????\r\n");
  EXPECT_EQ(folder_.read("result.txt"), records_);
  std::string listing = folder_.read("isomat.txt");
  EXPECT_EQ(listing.rfind("=========== isomer:           1 ===========\r\n", 0), 0u);
  EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 3 * (kAtoms + 1));
}

TEST_F(ThreeIsomers, MatchedWithTheResultJustWritten) {
  const ProgramResult& run = first_;
  std::string matching = matchingConsole(pairLine(1, 1) + "\r\n" + pairLine(2, 2) + "\r\n" +
                                         pairLine(3, 3) + "\r\n");
  EXPECT_EQ(run.out.substr(run.out.find(" The connection")), matching + kEnding);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(folder_.read("relat.txt"), pairRecord(1, 1) + "\r\n" + pairRecord(2, 2) + "\r\n" +
                                           pairRecord(3, 3) + "\r\n");
}

}  // namespace
}  // namespace kavenor::testing
