// The size check of arrays sized from typed counts.
#include "runtime/checked_array.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <optional>

#include "records/run_stop.h"
#include "support/stop_of.h"

namespace kavenor {
namespace {

template <class T>
std::optional<RunStop> stopOfArray(std::uint64_t elements) {
  return stopOf([elements] {
    CheckedArray<T> array(elements);
    // An allocation that nothing uses may be left out by the compiler.
    asm volatile("" : : "r"(array.data()) : "memory");
  });
}

struct OverflowCase {
  const char* what;
  std::uint64_t elements;
};

TEST(CheckedArray, ByteSizeBeyond32BitsIsTheSizeOverflowStop) {
  const OverflowCase cases[] = {
      {"2^32 bytes", 0x20000000ull},
      {"2^32 + 8 bytes", 0x20000001ull},
      {"byte size wrapping to 0", 1ull << 61},
      {"byte size wrapping to 8", (1ull << 61) + 1},
      {"largest count", UINT64_MAX},
  };
  for (const OverflowCase& c : cases) {
    std::optional<RunStop> stop = stopOfArray<double>(c.elements);
    ASSERT_TRUE(stop) << c.what;
    EXPECT_EQ(stop->code(), StopCode::kSizeOverflow) << c.what;
    EXPECT_EQ(stop->message(), "Cannot allocate array - overflow on array size calculation.");
  }
  std::optional<RunStop> stop = stopOfArray<char>(0x100000000ull);
  ASSERT_TRUE(stop) << "2^32 one-byte elements";
  EXPECT_EQ(stop->code(), StopCode::kSizeOverflow);
}

TEST(CheckedArray, SmallArraysAreZeroed) {
  CheckedArray<double> values(10);
  ASSERT_EQ(values.size(), 10u);
  ASSERT_NE(values.data(), nullptr);
  for (std::uint64_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i], 0.0) << i;
  CheckedArray<std::int32_t> empty(0);
  EXPECT_EQ(empty.size(), 0u);
}

TEST(CheckedArray, CountsBelowOneGiveEmptyExtents) {
  EXPECT_EQ(extentOf(-2147483647 - 1), 0u);
  EXPECT_EQ(extentOf(-1), 0u);
  EXPECT_EQ(extentOf(0), 0u);
  EXPECT_EQ(extentOf(1), 1u);
  EXPECT_EQ(extentOf(23170), 23170u);
}

// In a child whose address space is limited to 1 GiB: the exit status is
// the number of the stop that the array of `elements` T ends in, or 0.
template <class T>
[[noreturn]] void exitWithStopOfLimitedArray(std::uint64_t elements) {
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max = rlim_t{1} << 30;
  if (::setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(2);
  std::optional<RunStop> stop = stopOfArray<T>(elements);
  std::_Exit(stop ? stop->number() : 0);
}

TEST(CheckedArrayDeathTest, LargestSizeWithinTheLimitPassesTheCheck) {
  // 0x1FFFFFFF doubles are 0xFFFFFFF8 bytes: the check passes and only the
  // memory, which the limit refuses, is missing.
  EXPECT_EXIT(exitWithStopOfLimitedArray<double>(0xFFFFFFFFull / 8),
              ::testing::ExitedWithCode(41), "");
  EXPECT_EXIT(exitWithStopOfLimitedArray<char>(0xFFFFFFFFull),
              ::testing::ExitedWithCode(41), "");
}

TEST(CheckedArrayDeathTest, OverflowIsFoundBeforeAnyMemoryIsAskedFor) {
  EXPECT_EXIT(exitWithStopOfLimitedArray<char>(0x100000000ull),
              ::testing::ExitedWithCode(179), "");
  EXPECT_EXIT(exitWithStopOfLimitedArray<double>(1ull << 61),
              ::testing::ExitedWithCode(179), "");
}

}  // namespace
}  // namespace kavenor
