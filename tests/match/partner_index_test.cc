// The indexed search must give, for every Fingerprint, the same first
// partner as the plain rule: the first j with |x - other(j)| < 1.0E-10.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

#include "match/partner_index.h"
#include "match/tolerance.h"
#include "support/partner_scan.h"

namespace kavenor {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = std::numeric_limits<double>::max();

// The rule written out plainly, independent of the code under test.
std::int32_t plainFirstPartner(double x, const std::vector<double>& other) {
  for (std::size_t j = 1; j <= other.size(); ++j) {
    if (std::fabs(x - other[j - 1]) < 1.0E-10) return static_cast<std::int32_t>(j);
  }
  return 0;
}

double up(double x) { return std::nextafter(x, kInf); }
double down(double x) { return std::nextafter(x, -kInf); }

// Queries near every value of the table: the value, its neighbours, and
// points at about one tolerance on both sides, with their neighbours.
std::vector<double> queriesAround(const std::vector<double>& table) {
  std::vector<double> queries = {0.0, -0.0, kNaN, -kNaN, kInf, -kInf, kMax, -kMax,
                                 std::numeric_limits<double>::denorm_min()};
  for (double v : table) {
    for (double q : {v, v + 1.0E-10, v - 1.0E-10, v + 0.5E-10, v - 0.5E-10}) {
      queries.insert(queries.end(), {q, up(q), down(q)});
    }
  }
  return queries;
}

// Compares the index and the production scan with the plain rule on every
// query; reports the first few disagreements.
::testing::AssertionResult agreeWithPlainRule(const std::vector<double>& table,
                                              const std::vector<double>& queries) {
  PartnerIndex index(table);
  std::ostringstream faults;
  int count = 0;
  for (double q : queries) {
    std::int32_t expected = plainFirstPartner(q, table);
    std::int32_t indexed = index.firstPartner(q);
    std::int32_t scanned = firstPartnerByScan(q, table);
    if (indexed != expected || scanned != expected) {
      if (++count <= 5) {
        faults.precision(17);
        faults << "\n  query " << q << ": plain rule " << expected << ", index "
               << indexed << ", scan " << scanned;
      }
    }
  }
  if (count == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << count << " disagreements" << faults.str();
}

// How many queries find a partner by the plain rule: a table meant to
// straddle the tolerance must give both outcomes.
int queriesWithPartner(const std::vector<double>& table, const std::vector<double>& queries) {
  return static_cast<int>(std::count_if(queries.begin(), queries.end(), [&](double q) {
    return plainFirstPartner(q, table) != 0;
  }));
}

TEST(MatchTolerance, IsTheDoubleNearestToTenToTheMinusTen) {
  EXPECT_EQ(std::bit_cast<std::uint64_t>(kMatchTolerance), 0x3DDB7CDFD9D7BDBBu);
}

TEST(PartnerIndex, AgreesWithThePlainRuleOnRandomTables) {
  std::mt19937_64 random(20260501);
  for (std::size_t size : {2u, 7u, 100u, 1000u}) {
    for (double step : {3E-11, 7E-11, 1E-10, 1.3E-10, 0.25}) {
      // Values on a coarse grid, so that many agree, coincide or just miss.
      std::uniform_int_distribution<int> grid(0, static_cast<int>(size / 2));
      std::uniform_real_distribution<double> spread(-50.0, 50.0);
      std::vector<double> table;
      for (std::size_t k = 0; k < size; ++k) {
        table.push_back(k % 5 == 4 ? spread(random) : -3.0 + grid(random) * step);
      }
      std::vector<double> queries = queriesAround(table);
      for (int k = 0; k < 200; ++k) queries.push_back(-3.0 + grid(random) * step * 0.9);
      EXPECT_TRUE(agreeWithPlainRule(table, queries)) << "size " << size << ", step " << step;
    }
  }
}

TEST(PartnerIndex, AgreesOnValuesSpacedAboutOneToleranceApart) {
  std::mt19937_64 random(7);
  for (double spacing : {0.99E-10, 1.0E-10, 1.01E-10}) {
    for (double base : {0.0, 10.0, -31.5}) {
      std::vector<double> table;
      for (int k = 0; k < 200; ++k) table.push_back(base + k * spacing);
      // Positions unrelated to order, so the first partner is often not the nearest.
      std::shuffle(table.begin(), table.end(), random);
      std::vector<double> queries = queriesAround(table);
      int found = queriesWithPartner(table, queries);
      EXPECT_GT(found, 0);
      EXPECT_LT(found, static_cast<int>(queries.size()));
      EXPECT_TRUE(agreeWithPlainRule(table, queries))
          << "spacing " << spacing << ", base " << base;
    }
  }
}

TEST(PartnerIndex, ADifferenceOfExactlyTheToleranceIsNoAgreement) {
  // Against 0.0 the difference is the table value itself, exactly.
  const std::vector<double> table = {1.0E-10, -1.0E-10, up(1.0E-10), down(-1.0E-10),
                                     down(1.0E-10), up(-1.0E-10), 0.0};
  PartnerIndex index(table);
  EXPECT_EQ(index.firstPartner(0.0), 5);
  EXPECT_EQ(index.firstPartner(-0.0), 5);
  EXPECT_EQ(index.firstPartner(1.0E-10), 1);
  // 2.0E-10 is twice 1.0E-10 as doubles, so the first difference is exactly
  // the tolerance; the next value up is one ulp closer and agrees.
  EXPECT_EQ(index.firstPartner(2.0E-10), 3);
  EXPECT_TRUE(agreeWithPlainRule(table, queriesAround(table)));
}

TEST(PartnerIndex, TheFirstOfEqualValuesWins) {
  const std::vector<double> table = {2.0, 3.0, 2.0, 3.0, 2.0, 4.0, 4.0};
  PartnerIndex index(table);
  EXPECT_EQ(index.firstPartner(2.0), 1);
  EXPECT_EQ(index.firstPartner(3.0), 2);
  EXPECT_EQ(index.firstPartner(4.0), 6);
  EXPECT_EQ(index.firstPartner(5.0), 0);

  // 499 values just too far away, then one that agrees, then exact copies.
  std::vector<double> many(499, 1.25 + 2E-10);
  many.push_back(1.25 + 0.5E-10);
  many.insert(many.end(), 500, 1.25);
  PartnerIndex many_index(many);
  EXPECT_EQ(many_index.firstPartner(1.25), 500);
  EXPECT_EQ(many_index.firstPartner(1.25 + 2E-10), 1);
  EXPECT_TRUE(agreeWithPlainRule(table, queriesAround(table)));
  EXPECT_TRUE(agreeWithPlainRule(many, queriesAround(many)));
}

TEST(PartnerIndex, NotANumberNeverAgrees) {
  const std::vector<double> table = {kNaN, 1.0, -kNaN, 1.0, kNaN};
  PartnerIndex index(table);
  EXPECT_EQ(index.firstPartner(1.0), 2);
  EXPECT_EQ(index.firstPartner(kNaN), 0);
  EXPECT_EQ(index.firstPartner(-kNaN), 0);
  EXPECT_TRUE(agreeWithPlainRule(table, queriesAround(table)));

  const std::vector<double> only_nan(9, kNaN);
  EXPECT_TRUE(agreeWithPlainRule(only_nan, queriesAround({0.0, 1.0, kNaN})));
  EXPECT_EQ(PartnerIndex(only_nan).firstPartner(0.0), 0);
}

TEST(PartnerIndex, PositiveAndNegativeZeroAgree) {
  const std::vector<double> table = {-0.0, 0.0};
  PartnerIndex index(table);
  EXPECT_EQ(index.firstPartner(0.0), 1);
  EXPECT_EQ(index.firstPartner(-0.0), 1);
  EXPECT_EQ(index.firstPartner(down(1.0E-10)), 1);
  EXPECT_EQ(index.firstPartner(1.0E-10), 0);
  EXPECT_EQ(index.firstPartner(-1.0E-10), 0);
  const std::vector<double> positive = {0.0};
  EXPECT_EQ(PartnerIndex(positive).firstPartner(-0.0), 1);
  EXPECT_TRUE(agreeWithPlainRule(table, queriesAround(table)));
}

TEST(PartnerIndex, InfinityNeverAgreesEvenWithItself) {
  // Inf - Inf is not a number; an overflowing difference is infinite.
  const std::vector<double> table = {kInf, -kInf, kMax, -kMax, 0.0};
  PartnerIndex index(table);
  EXPECT_EQ(index.firstPartner(kInf), 0);
  EXPECT_EQ(index.firstPartner(-kInf), 0);
  EXPECT_EQ(index.firstPartner(kMax), 3);
  EXPECT_EQ(index.firstPartner(-kMax), 4);
  EXPECT_EQ(index.firstPartner(0.0), 5);
  EXPECT_TRUE(agreeWithPlainRule(table, queriesAround(table)));
}

TEST(PartnerIndex, EmptyAndOneEntryTables) {
  const std::vector<double> empty;
  EXPECT_EQ(PartnerIndex(empty).firstPartner(0.0), 0);
  EXPECT_TRUE(agreeWithPlainRule(empty, queriesAround({0.0, 1.0})));

  const std::vector<double> one = {-17.5};
  PartnerIndex index(one);
  EXPECT_EQ(index.firstPartner(-17.5), 1);
  EXPECT_EQ(index.firstPartner(-17.5 + 2E-10), 0);
  EXPECT_TRUE(agreeWithPlainRule(one, queriesAround(one)));
}

TEST(PartnerIndex, LargeMagnitudesWhereNeighboursLieBeyondTheTolerance) {
  // From 2^19 on, adjacent doubles are 2^-33 (about 1.16E-10) apart, so
  // only equal values agree; just below 2^19 they are half as far apart.
  std::mt19937_64 random(3);
  for (double centre : {1.0E6, 524288.0, 1.0E15, -1.0E300}) {
    std::vector<double> table;
    double v = centre;
    for (int k = 0; k < 6; ++k) v = down(v);
    for (int k = 0; k < 13; ++k, v = up(v)) table.push_back(v);
    std::shuffle(table.begin(), table.end(), random);
    std::vector<double> queries = queriesAround(table);
    EXPECT_TRUE(agreeWithPlainRule(table, queries)) << "centre " << centre;
    PartnerIndex index(table);
    auto at = [&](double x) {
      return static_cast<std::int32_t>(std::find(table.begin(), table.end(), x) - table.begin()) + 1;
    };
    std::int32_t expected = at(centre);
    if (centre == 524288.0) expected = std::min(expected, at(down(centre)));
    EXPECT_EQ(index.firstPartner(centre), expected) << "centre " << centre;
    EXPECT_EQ(index.firstPartner(up(centre)), at(up(centre))) << "centre " << centre;
  }
}

}  // namespace
}  // namespace kavenor
