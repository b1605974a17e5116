// The margins of a list and of a pairing, on small tables whose answers
// are known, and against plain all-pairs computations on random tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "match/fingerprint_margins.h"

namespace kavenor {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Agreement is a difference strictly below this value. The tests spell it out as a number, so the
// expected counts come from here and not from a result of the code under test.
constexpr double kTol = 1.0E-10;

using Counts = std::array<std::int64_t, 4>;

// One row for listMargins. A value's isomer number is its position in the table counted from 1,
// which leaves 0 free to mean that no pair exists.
struct ListCase {
  std::string name;
  std::vector<double> table;
  std::int32_t not_finite;
  std::int32_t first, second;  // the closest pair, 0 0 for none
  // Pairs closer than 1, 10, 100 and 1000 tolerances. The counts are cumulative: a single pair
  // 3e-9 apart, 30 tolerances, gives {0, 0, 1, 1}.
  Counts within;
  friend void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }
};

class ListMarginsTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListMarginsTest, ClosestPairAndCounts) {
  const ListCase& c = GetParam();
  const ListMargins m = listMargins(c.table, 3);
  EXPECT_EQ(m.isomers, static_cast<std::int32_t>(c.table.size()));
  EXPECT_EQ(m.not_finite, c.not_finite);
  EXPECT_EQ(m.within, c.within);
  // Fewer than two finite values leave nothing to measure, so both lists must be empty. In
  // "one_value" even the finite 3.0 gets no entry in nearest, because it has no neighbour.
  if (c.first == 0) {
    EXPECT_TRUE(m.closest.empty());
    EXPECT_TRUE(m.nearest.empty());
    return;
  }
  // Stops the test here if the list is empty, since front() on an empty vector is undefined.
  ASSERT_FALSE(m.closest.empty());
  const IsomerPair& pair = m.closest.front();
  EXPECT_EQ(pair.first, c.first);
  EXPECT_EQ(pair.second, c.second);
  EXPECT_EQ(pair.first_value, c.table[c.first - 1]);
  EXPECT_EQ(pair.second_value, c.table[c.second - 1]);
  // Exact equality is sound here: rounding is symmetric, so the same two doubles give the same
  // absolute difference whichever is subtracted from the other.
  EXPECT_EQ(pair.gap, std::fabs(c.table[c.first - 1] - c.table[c.second - 1]));
  // Equal gaps may follow one another, as in "a_cluster", where four neighbouring pairs all lie
  // 2^-35 apart, so the order is checked as non-decreasing.
  for (std::size_t k = 1; k < m.closest.size(); ++k) {
    EXPECT_LE(m.closest[k - 1].gap, m.closest[k].gap);
  }
  EXPECT_EQ(m.nearest.size(), c.table.size() - static_cast<std::size_t>(c.not_finite));
}

// The comparison is strict: 0 and kTol lie exactly one tolerance apart, so they miss the first
// count and enter the second. In "order_of_the_file_kept" the gap of 2e-8 is 200 tolerances and
// reaches the last count alone; its isomers are 2 and 3 by place in the table, not by rank in
// value.
INSTANTIATE_TEST_SUITE_P(
    Tables, ListMarginsTest,
    ::testing::Values(
        ListCase{"equal_values", {5.0, 1.0, 5.0}, 0, 1, 3, {1, 1, 1, 1}},
        ListCase{"nan_agrees_with_nothing", {kNaN, 2.0, kNaN, 2.0 + 3e-9}, 2, 2, 4, {0, 0, 1, 1}},
        ListCase{"equal_infinities_do_not_agree",
                 {kInf, kInf, -kInf, 1.0, 1.0 + 5e-11}, 3, 4, 5, {1, 1, 1, 1}},
        ListCase{"exactly_at_the_tolerance", {0.0, kTol, 1.0}, 0, 1, 2, {0, 1, 1, 1}},
        ListCase{"just_below_the_tolerance",
                 {0.0, std::nextafter(kTol, 0.0), 1.0}, 0, 1, 2, {1, 1, 1, 1}},
        ListCase{"negative_zero_equals_zero", {3.0, -0.0, 0.0}, 0, 2, 3, {1, 1, 1, 1}},
        // Five values 2^-35 (0.29 tolerance) apart, every difference exact:
        // the pairs 1, 2 and 3 steps apart agree (4 + 3 + 2), all 10 lie within 10x.
        ListCase{"a_cluster", {0.0, 0x1p-35, 0x2p-35, 0x3p-35, 0x4p-35}, 0, 1, 2, {9, 10, 10, 10}},
        ListCase{"order_of_the_file_kept", {9.0, 7.0, 7.0 + 2e-8, 1.0}, 0, 2, 3, {0, 0, 0, 1}},
        ListCase{"one_value", {3.0}, 0, 0, 0, {0, 0, 0, 0}},
        ListCase{"only_not_finite", {kNaN, kInf}, 2, 0, 0, {0, 0, 0, 0}},
        ListCase{"empty", {}, 0, 0, 0, {0, 0, 0, 0}}),
    [](const auto& info) { return info.param.name; });

// One row for pairingMargins. Here paired and unpaired add up to the size of current,
// claimed_again counts isomers whose partner was already taken, and ambiguous counts paired
// isomers with a second agreeing value.
struct PairingCase {
  std::string name;
  std::vector<double> current, other;
  std::int32_t paired, unpaired, claimed_again, ambiguous;
  // The runner-up is the nearest value of other apart from the partner, and the row names the
  // isomer for which that gap is smallest.
  std::int32_t runner_isomer, runner_partner, runner_up;  // 0 0 0 for none
  friend void PrintTo(const PairingCase& c, std::ostream* os) { *os << c.name; }
};

class PairingMarginsTest : public ::testing::TestWithParam<PairingCase> {};

TEST_P(PairingMarginsTest, FirstMatchAndRunnerUp) {
  const PairingCase& c = GetParam();
  const PairingMargins m = pairingMargins(c.current, c.other);
  EXPECT_EQ(m.paired, c.paired);
  EXPECT_EQ(m.unpaired, c.unpaired);
  EXPECT_EQ(m.claimed_again, c.claimed_again);
  EXPECT_EQ(m.ambiguous, c.ambiguous);
  if (c.runner_isomer == 0) {
    EXPECT_FALSE(m.smallest_runner_up.has_value());
    return;
  }
  ASSERT_TRUE(m.smallest_runner_up.has_value());
  const RunnerUp& r = *m.smallest_runner_up;
  EXPECT_EQ(r.isomer, c.runner_isomer);
  EXPECT_EQ(r.partner, c.runner_partner);
  EXPECT_EQ(r.runner_up, c.runner_up);
  // The gap runs from the current value to the runner-up, not from the partner. In
  // "first_match_not_nearest" it is therefore 0, less than the 9e-11 to the partner itself.
  EXPECT_EQ(r.gap, std::fabs(c.current[r.isomer - 1] - c.other[r.runner_up - 1]));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, PairingMarginsTest,
    ::testing::Values(
        // 10.5 pairs with other 1; other 4 lies 3 tolerances away: safe, but close.
        PairingCase{"planted_near_collision", {10.5, -3.25, 7.0},
                    {10.5 + 1e-14, -3.25, 7.0, 10.5 + 3e-10}, 3, 0, 0, 0, 1, 1, 4},
        PairingCase{"second_candidate_agrees_too", {10.5, -3.25},
                    {10.5 + 1e-14, -3.25, 10.5 + 5e-11}, 2, 0, 0, 1, 1, 1, 3},
        // The first agreeing isomer wins although the second one is nearer.
        PairingCase{"first_match_not_nearest", {2.0}, {2.0 + 9e-11, 2.0}, 1, 0, 0, 1, 1, 1, 2},
        PairingCase{"claimed_twice", {4.0, 4.0, 8.0}, {4.0, 8.0}, 3, 0, 1, 0, 1, 1, 2},
        PairingCase{"nan_and_infinity_unpaired", {kNaN, kInf, 1.0}, {kNaN, kInf, 1.0, 3.0},
                    1, 2, 0, 0, 3, 3, 4},
        PairingCase{"pair_exactly_at_tolerance_is_none", {0.0, 2.0}, {kTol, 2.0}, 1, 1, 0, 0, 2,
                    2, 1},
        PairingCase{"no_second_fingerprint", {1.0}, {1.0}, 1, 0, 0, 0, 0, 0, 0}),
    [](const auto& info) { return info.param.name; });

// The other list is in reverse order, so isomers 1, 2 and 3 pair with 3, 2 and 1. Their
// differences are about 1e-12, 6e-11 and 0, and the middle one is the largest.
TEST(PairingMargins, LargestPairedDifference) {
  const PairingMargins m = pairingMargins(std::vector<double>{1.0, 2.0, 3.0},
                                          std::vector<double>{3.0, 2.0 + 6e-11, 1.0 + 1e-12});
  ASSERT_TRUE(m.largest_difference.has_value());
  EXPECT_EQ(m.largest_difference->first, 2);
  EXPECT_EQ(m.largest_difference->second, 2);
  // Recomputed instead of written as 6e-11, because 2.0 + 6e-11 is rounded to a double and the
  // difference is not exactly that number.
  EXPECT_EQ(m.largest_difference->gap, std::fabs(2.0 - (2.0 + 6e-11)));
  EXPECT_EQ(m.runner_up_gaps.size(), 3u);
  ASSERT_EQ(m.partner_differences.size(), 3u);
  // Differences are expected in the order of the current isomers, not by size or by partner.
  const std::vector<std::pair<std::int32_t, double>> expected = {
      {1, std::fabs(1.0 - (1.0 + 1e-12))}, {2, std::fabs(2.0 - (2.0 + 6e-11))}, {3, 0.0}};
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(m.partner_differences[k].isomer, expected[k].first);
    EXPECT_EQ(m.partner_differences[k].gap, expected[k].second);
  }
}

// Random tables with clusters of values about a tolerance apart, and
// values that are not numbers.
std::vector<double> clusteredTable(std::mt19937_64& random, std::size_t size) {
  // Ten centres for tables of 40 to 60 values put several values around one centre. Of the 31
  // kinds, one gives NaN, one minus infinity, one the bare centre, which can produce equal values,
  // and 28 a centre with noise.
  std::uniform_int_distribution<int> centre(0, 9), kind(0, 30);
  // Two values of one centre can lie up to 6 tolerances apart, so pairs fall on both sides of the
  // limit for agreement.
  std::uniform_real_distribution<double> noise(-3 * kTol, 3 * kTol);
  std::vector<double> table;
  for (std::size_t k = 0; k < size; ++k) {
    int what = kind(random);
    if (what == 0) table.push_back(kNaN);
    else if (what == 1) table.push_back(-kInf);
    else if (what == 2) table.push_back(centre(random));
    else table.push_back(centre(random) + noise(random));
  }
  return table;
}

TEST(ListMargins, MatchAllPairsOnRandomTables) {
  // A fixed seed repeats the same tables from run to run; the generator is passed by reference and
  // moves on, so the rounds differ.
  std::mt19937_64 random(12);
  for (int round = 0; round < 40; ++round) {
    const std::vector<double> t = clusteredTable(random, 60);
    const ListMargins m = listMargins(t, 1);
    Counts within{};
    std::vector<double> nearest(t.size(), kInf);
    double closest = kInf;
    for (std::size_t i = 0; i < t.size(); ++i) {
      for (std::size_t j = 0; j < t.size(); ++j) {
        // Non-finite values are left out before subtracting, as they have no gap to any neighbour.
        if (i == j || !std::isfinite(t[i]) || !std::isfinite(t[j])) continue;
        const double gap = std::fabs(t[i] - t[j]);
        nearest[i] = std::min(nearest[i], gap);
        closest = std::min(closest, gap);
        // The loops meet a pair in both orders, which nearest needs, so j > i counts it once. A
        // comparison adds 0 or 1: a gap of 5e-10 adds 0, 1, 1, 1.
        for (std::size_t k = 0; k < 4 && j > i; ++k) within[k] += gap < kMarginMultiples[k] * kTol;
      }
    }
    EXPECT_EQ(m.within, within) << "round " << round;
    ASSERT_FALSE(m.closest.empty());
    EXPECT_EQ(m.closest.front().gap, closest) << "round " << round;
    for (const IsomerGap& g : m.nearest) EXPECT_EQ(g.gap, nearest[g.isomer - 1]);
  }
}

TEST(PairingMargins, MatchThePlainRuleOnRandomTables) {
  std::mt19937_64 random(34);
  for (int round = 0; round < 40; ++round) {
    const std::vector<double> cur = clusteredTable(random, 40), oth = clusteredTable(random, 50);
    const PairingMargins m = pairingMargins(cur, oth);
    std::int32_t paired = 0, ambiguous = 0;
    // Start values beyond any real result: a difference of 0 still replaces -1.
    double smallest = kInf, largest = -1.0;
    for (std::size_t i = 0; i < cur.size(); ++i) {
      // The search takes the first agreeing value, not the nearest. Its condition negates "less
      // than" because a comparison with NaN is false, so NaN is passed over; ">=" would stop there
      // and count it as a partner.
      std::size_t partner = 0;
      while (partner < oth.size() && !(std::fabs(cur[i] - oth[partner]) < kTol)) ++partner;
      if (partner == oth.size()) continue;
      ++paired;
      largest = std::max(largest, std::fabs(cur[i] - oth[partner]));
      double runner = kInf;
      for (std::size_t j = 0; j < oth.size(); ++j) {
        // Leaving out the partner by index, not by value, keeps an equal second value as a
        // runner-up with the same gap.
        if (j != partner && std::isfinite(oth[j])) runner = std::min(runner, std::fabs(cur[i] - oth[j]));
      }
      ambiguous += runner < kTol;
      smallest = std::min(smallest, runner);
    }
    EXPECT_EQ(m.paired, paired) << "round " << round;
    EXPECT_EQ(m.unpaired, static_cast<std::int32_t>(cur.size()) - paired);
    EXPECT_EQ(m.ambiguous, ambiguous) << "round " << round;
    // Without a pair the plain rule has no largest or smallest to compare, only its start values.
    if (paired > 0) {
      ASSERT_TRUE(m.largest_difference && m.smallest_runner_up);
      EXPECT_EQ(m.largest_difference->gap, largest);
      EXPECT_EQ(m.smallest_runner_up->gap, smallest) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace kavenor
