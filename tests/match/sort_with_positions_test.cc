// Sorting Fingerprints in place keeps each value with its position, also
// with many equal values, both zeros, and sorted or reversed input.
#include "match/sort_with_positions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace kavenor {
namespace {

// Sorts a copy of `values` with positions 1..n and checks the order and
// that every position still carries its own value.
::testing::AssertionResult sortsKeepingPairs(const std::vector<double>& values) {
  std::vector<double> sorted = values;
  std::vector<std::int32_t> positions(values.size());
  for (std::size_t j = 0; j < positions.size(); ++j) positions[j] = static_cast<std::int32_t>(j + 1);
  sortWithPositions(sorted, positions);
  if (!std::is_sorted(sorted.begin(), sorted.end())) {
    return ::testing::AssertionFailure() << "not in order";
  }
  std::vector<bool> seen(values.size() + 1, false);
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const auto p = static_cast<std::size_t>(positions[i]);
    if (p < 1 || p > values.size() || seen[p]) {
      return ::testing::AssertionFailure() << "position " << p << " lost or twice";
    }
    seen[p] = true;
    if (std::signbit(values[p - 1]) != std::signbit(sorted[i]) || !(values[p - 1] == sorted[i])) {
      return ::testing::AssertionFailure() << "position " << p << " carries another value";
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(SortWithPositions, RandomTablesWithManyEqualValues) {
  std::mt19937_64 random(5);
  for (std::size_t size : {0u, 1u, 2u, 23u, 24u, 25u, 1000u, 100000u}) {
    for (int distinct : {1, 2, 7, 1000000}) {
      std::uniform_int_distribution<int> pick(0, distinct - 1);
      std::vector<double> values(size);
      for (double& v : values) v = -31.5 + pick(random) * 1E-11;
      EXPECT_TRUE(sortsKeepingPairs(values)) << "size " << size << ", distinct " << distinct;
    }
  }
}

TEST(SortWithPositions, OrderedReversedAndBothZeros) {
  std::vector<double> ordered(5000);
  for (std::size_t k = 0; k < ordered.size(); ++k) ordered[k] = static_cast<double>(k) * 0.5;
  std::vector<double> reversed(ordered.rbegin(), ordered.rend());
  EXPECT_TRUE(sortsKeepingPairs(ordered));
  EXPECT_TRUE(sortsKeepingPairs(reversed));
  std::vector<double> zeros;
  for (int k = 0; k < 300; ++k) zeros.insert(zeros.end(), {0.0, -0.0, 1.0, -1.0});
  EXPECT_TRUE(sortsKeepingPairs(zeros));
}

}  // namespace
}  // namespace kavenor
