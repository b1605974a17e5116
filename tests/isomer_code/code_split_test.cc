// The split of a digest group by its codes: each code names the first
// equal one, so that a collision of different codes never joins them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "isomer_code/code_split.h"

namespace kavenor::testing {
namespace {

using Codes = std::vector<std::vector<std::uint32_t>>;

struct Split {
  Codes codes;
  std::vector<std::size_t> firsts;
};

class CodeSplit : public ::testing::TestWithParam<Split> {};

TEST_P(CodeSplit, NamesTheFirstEqualCode) {
  EXPECT_EQ(exact::firstOfEqualCodes(GetParam().codes), GetParam().firsts);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, CodeSplit,
    ::testing::Values(Split{{{1, 2, 3}, {1, 2, 3}}, {0, 0}},          // a pair, no collision
                      Split{{{1, 2, 3}, {1, 3, 2}, {1, 2, 3}}, {0, 1, 0}},  // two kinds
                      Split{{{4}, {5}, {6}}, {0, 1, 2}},             // three different codes
                      Split{{{1, 2}, {1, 2, 3}, {1, 2, 3}, {1, 2}}, {0, 1, 1, 0}},  // lengths differ
                      Split{{}, {}}));

}  // namespace
}  // namespace kavenor::testing
