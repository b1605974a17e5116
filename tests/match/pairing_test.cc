// The pairing as a value: partners, earlier claimants, the two advice flags
// and the link table, for lists small enough to check by eye.
#include "match/pairing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

#include "match/tolerance.h"

namespace kavenor {
namespace {

// Calls pairFingerprints directly and compares everything it yields with lists written out by
// hand. One test body serves all cases: it runs the pairing, splits the returned lines into
// partners and earlier claimants, then checks these, the two flags and the link table that the
// call fills in. Isomers are numbered from 1 throughout, which leaves 0 free to mean none.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct PairingCase {
  const char* what;
  std::vector<double> current;
  std::vector<double> other;
  std::vector<std::int32_t> partners;  // expected, per isomer of the current list
  std::vector<std::int32_t> earlier;
  bool claimed_twice;
  bool unpaired;
  std::vector<std::int32_t> link;  // expected, per isomer of the other list
};

void PrintTo(const PairingCase& c, std::ostream* out) { *out << c.what; }

class PairFingerprints : public ::testing::TestWithParam<PairingCase> {};

TEST_P(PairFingerprints, GivesPartnersClaimantsAdviceAndLinks) {
  const PairingCase& c = GetParam();
  // Starting from -1 exposes any entry the pairing fails to set, since an unclaimed isomer must
  // end up as 0.
  std::vector<std::int32_t> link(c.other.size(), -1);
  Pairing pairing = pairFingerprints(c.current, c.other, link);

  // Comparing whole columns also catches a missing or surplus line, because the lengths must agree
  // too.
  std::vector<std::int32_t> partners, earlier;
  for (const PairingLine& line : pairing.lines) {
    partners.push_back(line.partner);
    earlier.push_back(line.earlier);
  }
  EXPECT_EQ(partners, c.partners);
  EXPECT_EQ(earlier, c.earlier);
  EXPECT_EQ(pairing.claimed_twice, c.claimed_twice);
  EXPECT_EQ(pairing.unpaired, c.unpaired);
  EXPECT_EQ(link, c.link) << "the link table holds the last claimant, 0 for none";
}

// In the claimed-twice case isomers 1 and 2 both take partner 1, so the second line has earlier 1
// and the link entry ends as 2. The equal value in second place is never claimed and stays 0, and
// 7.0 sets unpaired.
INSTANTIATE_TEST_SUITE_P(
    Lists, PairFingerprints,
    ::testing::Values(
        PairingCase{"a renumbering: every isomer finds its twin once",
                    {1.0, 2.0, 3.0}, {2.0, 3.0, 1.0}, {3, 1, 2}, {0, 0, 0}, false, false,
                    {2, 3, 1}},
        PairingCase{"no partner within the tolerance",
                    {5.0, 1.0}, {1.0, 9.0}, {0, 1}, {0, 0}, false, true, {2, 0}},
        PairingCase{"the first of two agreeing partners, claimed twice",
                    {1.0, 1.0 + 5e-11, 7.0}, {1.0, 1.0}, {1, 1, 0}, {0, 1, 0}, true, true,
                    {2, 0}},
        PairingCase{"the earlier claimant is the last one before",
                    {4.0, 4.0, 4.0}, {4.0}, {1, 1, 1}, {0, 1, 2}, true, false, {3}},
        PairingCase{"a difference of exactly the tolerance is no agreement",
                    {0.0}, {kMatchTolerance}, {0}, {0}, false, true, {0}},
        PairingCase{"not a number agrees with nothing, not even itself",
                    {kNaN, 2.0}, {kNaN, 2.0}, {0, 2}, {0, 0}, false, true, {0, 2}},
        PairingCase{"empty lists: no lines and no advice", {}, {}, {}, {}, false, false, {}}),
    [](const ::testing::TestParamInfo<PairingCase>& info) {
      // The descriptions contain spaces and punctuation, which GoogleTest does not accept in test
      // names, so the index is used.
      return "case_" + std::to_string(info.index);
    });

}  // namespace
}  // namespace kavenor
