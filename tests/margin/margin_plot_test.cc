// The CSV that the plot script reads, and the script found for the build.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "margin/margin_picture_content.h"
#include "margin/margin_plot.h"

namespace kavenor {
namespace {

TEST(MarginPlot, CsvQuotesLabelsAndKeepsGapsExact) {
  // This value has no short decimal form, so a writer that rounds to fewer digits than a double
  // needs would change it.
  const double gap = 1.0 / 3.0 * 1e-10;
  PictureContent content;
  content.series = {{"nearest in \"a,b\".txt", {{1, 0.0}, {7, gap}}},
                    {"second", {{2, std::numeric_limits<double>::infinity()}}}};
  content.pairs = {{"a.txt", 7, 12, gap}};
  // Quotes inside a label are doubled and the label itself is quoted, so its comma does not split
  // the field. Rows of kind gaps carry 0 in the other column; only the pair row names a second
  // isomer, here 12.
  EXPECT_EQ(gapsCsv(content),
            "kind,set,isomer,other,gap\n"
            "gaps,\"nearest in \"\"a,b\"\".txt\",1,0,0\n"
            "gaps,\"nearest in \"\"a,b\"\".txt\",7,0,3.3333333333333335e-11\n"
            "gaps,\"second\",2,0,inf\n"
            "pair,\"a.txt\",7,12,3.3333333333333335e-11\n");
  // Reading the written digits back must give the identical double, not merely a close one.
  EXPECT_EQ(std::stod("3.3333333333333335e-11"), gap);
}

// The search looks only beside the running program (the end-to-end tests
// find the script beside kavenor-margin): none lies beside this test.
TEST(MarginPlot, FindsNoScriptBesideAProgramWithoutOne) {
  EXPECT_FALSE(findPlotScript().has_value());
}

}  // namespace
}  // namespace kavenor

namespace kavenor {
namespace {

struct NamesCase {
  std::string name;
  std::vector<std::string> given;
  bool full_paths;  // both shown as full paths
  friend void PrintTo(const NamesCase& c, std::ostream* os) { *os << c.name; }
};

class ShownNames : public ::testing::TestWithParam<NamesCase> {};

// Names as given, unless two different names share their base name: then
// both as full paths, so that the picture tells them apart.
TEST_P(ShownNames, AsGivenOrFullWhenBaseNamesAreEqual) {
  const NamesCase& c = GetParam();
  std::vector<std::string> expected = c.given;
  if (c.full_paths) {
    for (std::string& name : expected) {
      // Resolves against the working directory and removes the dots by text alone, so the files
      // need not exist. From /w/run, "../new/./result.txt" becomes /w/new/result.txt.
      name = std::filesystem::absolute(name).lexically_normal().string();
    }
  }
  EXPECT_EQ(shownNames(c.given), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ShownNames,
    ::testing::Values(NamesCase{"one_file", {"a/result.txt"}, false},
                      NamesCase{"different_base_names", {"result.txt", "twin.txt"}, false},
                      NamesCase{"the_same_name_twice", {"result.txt", "result.txt"}, false},
                      NamesCase{"same_base_name_in_two_folders",
                                {"old/result.txt", "../new/./result.txt"}, true}),
    [](const auto& info) { return info.param.name; });

ListMargins marginsOf(std::vector<double> table) { return listMargins(table, 5); }

TEST(PictureContent, TitleCurvesPairsAndVerdictOfAPairing) {
  // The partners lie crosswise: isomer 1 (1.0) matches the other list's second value, 1e-12 away,
  // and isomer 2 matches its first. The verdict calls that difference 0.01x the tolerance, which
  // makes the tolerance 1e-10.
  const std::vector<double> current = {1.0, 2.0, 4.0}, other = {2.0, 1.0 + 1e-12, 4.0};
  const PairingMargins pairing = pairingMargins(current, other);
  const PictureContent content = pictureContent({"a.txt", "b.txt"},
                                                {marginsOf(current), marginsOf(other)},
                                                &pairing, 0);
  EXPECT_EQ(content.title, "Fingerprint gaps: a.txt matched with b.txt");
  // ASSERT rather than EXPECT, because the indexing below would run past the end of a shorter
  // vector.
  ASSERT_EQ(content.series.size(), 4u);
  EXPECT_EQ(content.series[0].label, "nearest neighbour within a.txt");
  EXPECT_EQ(content.series[1].label, "nearest neighbour within b.txt");
  EXPECT_EQ(content.series[2].label, "partner difference, a.txt -> b.txt");
  EXPECT_EQ(content.series[2].gaps.size(), 3u);
  EXPECT_EQ(content.series[3].label, "second-nearest in b.txt, per paired isomer");
  // The closest pairs of both lists (two each) and the smallest runner-up.
  ASSERT_EQ(content.pairs.size(), 5u);
  EXPECT_EQ(content.pairs[0].set, "a.txt");
  // Isomers are numbered from 1, so this pair is the values 1.0 and 2.0.
  EXPECT_EQ(content.pairs[0].first, 1);
  EXPECT_EQ(content.pairs[0].second, 2);
  EXPECT_EQ(content.pairs[4].set, "pairing: isomer and next candidate");
  // In a.txt the smallest gap is 1, or 1e10 tolerances. In b.txt it is 1 - 1e-12, or 9999999999.99
  // tolerances, and the expected text shows that cut down, not rounded up. The same gap separates
  // isomer 2 from its next candidate. The status line repeats the 0 passed as the last argument.
  EXPECT_EQ(content.verdict,
            "a.txt: no two Fingerprints closer than 10000000000x the tolerance\n"
            "b.txt: no two Fingerprints closer than 9999999999x the tolerance\n"
            "pairing: every isomer paired, its pair at most 0.01x the tolerance apart, the next "
            "candidate at least 9999999999x the tolerance away\n"
            "exit status 0 (safe)\n");
}

TEST(PictureContent, AFileWithItselfNamesBothCurvesAndOneListVerdict) {
  // The two values differ by 5e-11, half the tolerance, so they count as one agreeing pair of
  // different isomers.
  const std::vector<double> table = {1.0, 1.0 + 5e-11};
  const PairingMargins pairing = pairingMargins(table, table);
  const PictureContent content =
      pictureContent({"r.txt", "r.txt"}, {marginsOf(table), marginsOf(table)}, &pairing, 1);
  EXPECT_EQ(content.title, "Fingerprint gaps: r.txt matched with itself");
  // With one name for both files, only the added (current) and (other) tell the curves apart.
  EXPECT_EQ(content.series[0].label, "nearest neighbour within r.txt (current)");
  EXPECT_EQ(content.series[1].label, "nearest neighbour within r.txt (other)");
  // rfind with position 0 can match only at the start, so this checks how the verdict begins.
  EXPECT_EQ(content.verdict.rfind("r.txt: 1 pair of different isomers agrees", 0), 0u)
      << content.verdict;
  // A verdict for the second list would start a new line with the same name; finding none shows
  // that the list is judged once.
  EXPECT_EQ(content.verdict.find("\nr.txt:"), std::string::npos) << content.verdict;
  EXPECT_NE(content.verdict.find("exit status 1 (warnings)\n"), std::string::npos);
}

}  // namespace
}  // namespace kavenor
