// The demo: all 1812 isomers of C60 matched with the same isomers shuffled
// and renumbered atom by atom. Every isomer must find its true twin.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "support/match_texts.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace kavenor::testing {
namespace {

constexpr int kIsomers = 1812;

// The known permutation: line k of the map is "k new", isomer k of the
// original list being isomer new of the renumbered one.
std::vector<int> twinOf() {
  std::istringstream map(dataText("examples/C60-renumbered.map"));
  std::vector<int> twin(kIsomers + 1, 0);
  for (int original, renumbered; map >> original >> renumbered;) {
    twin.at(original) = renumbered;
  }
  return twin;
}

// The smallest distance between any two Fingerprints of the list.
double smallestGap(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  double gap = std::numeric_limits<double>::infinity();
  for (std::size_t k = 1; k < values.size(); ++k) gap = std::min(gap, values[k] - values[k - 1]);
  return gap;
}

TEST(DemoPairing, EveryIsomerFindsItsRenumberedTwinWithoutWarnings) {
  TempFolder folder;
  folder.copyData("examples/C60.w0d");
  folder.copyData("examples/C60-renumbered.w0d");
  const std::string count = std::to_string(kIsomers);

  ProgramResult renumbered = runProgram(
      folder.path(), answers({"C60-renumbered.w0d", "60", count, "0", "result.txt", ""}));
  ASSERT_EQ(renumbered.status, 0) << renumbered.err;
  std::filesystem::rename(folder / "result.txt", folder / "renumbered-result.txt");

  ProgramResult original = runProgram(
      folder.path(), answers({"C60.w0d", "60", count, "0", "renumbered-result.txt", ""}));
  ASSERT_EQ(original.status, 0) << original.err;
  EXPECT_EQ(original.err, "");

  // No two isomers of C60 share a Fingerprint: the closest two (767 and
  // 1361) lie about 6.8E-6 apart, far beyond the tolerance. So the pairing
  // must be the permutation itself, with no warning and no advice.
  EXPECT_GT(smallestGap(fingerprintsOf(folder.read("result.txt"))), 1.0E-6);

  std::vector<int> twin = twinOf();
  std::vector<int> twins(twin.begin() + 1, twin.end());
  std::sort(twins.begin(), twins.end());
  std::vector<int> everyNumber(kIsomers);
  std::iota(everyNumber.begin(), everyNumber.end(), 1);
  ASSERT_EQ(twins, everyNumber) << "the map is not a permutation";
  std::string lines, relation;
  for (int i = 1; i <= kIsomers; ++i) {
    lines += pairLine(i, twin[i]) + "\r\n";
    relation += pairRecord(i, twin[i]) + "\r\n";
  }
  std::size_t start = original.out.find(" The connection");
  ASSERT_NE(start, std::string::npos);
  EXPECT_EQ(original.out.substr(start), matchingConsole(lines) + kEnding);
  EXPECT_EQ(folder.read("relat.txt"), relation);
}

// The record texts that the expectations above are made of.
TEST(MatchTexts, HaveTheLengthsOfTheRecords) {
  EXPECT_EQ(pairLine(1, 2).size(), 44u);
  EXPECT_EQ(alreadyLinkedLine(1, 2).size(), 104u);
  EXPECT_EQ(noPartnerLine(3).size(), 70u);
  EXPECT_EQ(pairRecord(7, 3), "           7           3");
  EXPECT_EQ(noPartnerRecord(3).size(), 22u);
}

}  // namespace
}  // namespace kavenor::testing
