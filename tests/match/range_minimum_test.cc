// The block-wise range minimum gives the smallest entry of every run, as a
// plain scan of the run does.
#include "match/range_minimum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace kavenor {
namespace {

// Checks RangeMinimum::smallest against std::min_element over the same half-open run of entries.
// Small tables are tried with every possible run, a table of about a million entries with random
// runs, and a nearly constant table with its single low entry placed at block borders. Runs here
// have at least one entry, because this scan dereferences its result and an empty run has none.
// The random generators have fixed seeds, so a failure can be repeated.
std::int32_t scanned(const std::vector<std::int32_t>& entries, std::size_t begin,
                     std::size_t end) {
  return *std::min_element(entries.begin() + static_cast<std::ptrdiff_t>(begin),
                           entries.begin() + static_cast<std::ptrdiff_t>(end));
}

// Takes the generator by reference, so successive calls continue its sequence and give different
// tables.
std::vector<std::int32_t> randomEntries(std::size_t size, std::mt19937_64& random) {
  std::uniform_int_distribution<std::int32_t> any(1, 1 << 30);
  std::vector<std::int32_t> entries(size);
  for (std::int32_t& entry : entries) entry = any(random);
  return entries;
}

TEST(RangeMinimum, EveryRunOfSmallTablesAroundTheBlockSizes) {
  std::mt19937_64 random(1);
  const std::size_t fanout = RangeMinimum::kFanout;
  // The sizes fall on multiples and the square of the fanout and just past them, where a last
  // block is exactly full or only partly filled.
  for (std::size_t size : {std::size_t{1}, std::size_t{2}, fanout, 2 * fanout, 2 * fanout + 1,
                           fanout * fanout, 2 * fanout * fanout + 3, std::size_t{700}}) {
    const std::vector<std::int32_t> entries = randomEntries(size, random);
    const RangeMinimum minimum(entries);
    int faults = 0;
    for (std::size_t begin = 0; begin < size; ++begin) {
      for (std::size_t end = begin + 1; end <= size; ++end) {
        // The counter rises only on a mismatch, so at most three failures are reported for each
        // size.
        if (minimum.smallest(begin, end) != scanned(entries, begin, end) && ++faults <= 3) {
          ADD_FAILURE() << "size " << size << ", run [" << begin << ", " << end << ")";
        }
      }
    }
  }
}

TEST(RangeMinimum, RandomRunsOfALargeTableWithSeveralLevelsOfBlocks) {
  std::mt19937_64 random(2);
  const std::vector<std::int32_t> entries = randomEntries(1'000'003, random);
  const RangeMinimum minimum(entries);
  std::uniform_int_distribution<std::size_t> place(0, entries.size() - 1);
  for (int k = 0; k < 3000; ++k) {
    std::size_t a = place(random), b = place(random);
    if (a > b) std::swap(a, b);
    // Short runs as often as long ones.
    if (k % 2 == 0) b = std::min(entries.size() - 1, a + b % 70);
    // Here b is the last entry inside the run, hence b + 1 as its end. The shortened runs cover 1
    // to 70 entries.
    ASSERT_EQ(minimum.smallest(a, b + 1), scanned(entries, a, b + 1)) << a << " " << b;
  }
  EXPECT_EQ(minimum.smallest(0, entries.size()), scanned(entries, 0, entries.size()));
}

TEST(RangeMinimum, TheSmallestEntryAtEitherEndOrAcrossABlockBorder) {
  const std::size_t fanout = RangeMinimum::kFanout;
  // The low entry sits last in one block or first in the next. The fanout must stay below 100, or
  // its square would fall outside the 10000 entries.
  for (std::size_t at : {std::size_t{0}, fanout - 1, fanout, fanout * fanout - 1,
                         fanout * fanout, std::size_t{5000}, std::size_t{9999}}) {
    std::vector<std::int32_t> entries(10000, 50);
    entries[at] = 3;
    const RangeMinimum minimum(entries);
    EXPECT_EQ(minimum.smallest(0, entries.size()), 3) << at;
    EXPECT_EQ(minimum.smallest(at, at + 1), 3) << at;
    // The guards skip empty runs. A run that stops just beside the low entry must give 50, which
    // shows that no block reaching past the run was used.
    if (at > 0) {
      EXPECT_EQ(minimum.smallest(0, at), 50) << at;
    }
    if (at + 1 < entries.size()) {
      EXPECT_EQ(minimum.smallest(at + 1, entries.size()), 50) << at;
    }
  }
}

}  // namespace
}  // namespace kavenor
