// The records of a graph block as kavenor-exact reads them: every way of
// writing a record the reader takes or refuses, read alone (the byte-wise
// reader) and inside a long block (the vector readers of the common
// layouts), which must agree line for line.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "isomer_code/graph_block_text.h"

namespace kavenor::testing {
namespace {

using exact::BlockEnd;

struct LineCase {
  std::string name;
  std::string line;                     // without its LF
  std::vector<std::int32_t> neighbours;  // what a record gives; empty for a blank line
  std::string error;                    // the error's end, empty when read
  friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

const std::string kBad = " of the block is not a record of four integers";
const std::string kFewer = " of the block holds fewer than four values";

class RecordLineTest : public ::testing::TestWithParam<LineCase> {};

// The line alone, then the same line as the fifth of a block of plain
// records (read with more than 32 bytes after it), then the block with CR LF
// line ends: the same values, or the same error on the same line.
TEST_P(RecordLineTest, ReadsTheSameAloneAndInALongBlock) {
  const LineCase& c = GetParam();
  const std::string plain = "  1   2   3   4\n";
  for (const std::string& end : {std::string("\n"), std::string("\r\n")}) {
    std::string filler;
    for (int k = 0; k < 4; ++k) filler += plain.substr(0, plain.size() - 1) + end;
    for (const std::string& text : {c.line + end, filler + c.line + end + filler}) {
      const int line = text.size() > c.line.size() + end.size() ? 5 : 1;
      std::vector<std::int32_t> neighbours;
      std::string error;
      const bool read = exact::parseGraphBlock(text, neighbours, error);
      ASSERT_EQ(read, c.error.empty()) << error;
      if (!read) {
        EXPECT_EQ(error, "line " + std::to_string(line) + c.error);
        continue;
      }
      std::vector<std::int32_t> expected;
      const std::vector<std::int32_t> filled{2, 3, 4, 2, 3, 4, 2, 3, 4, 2, 3, 4};
      if (line == 5) expected.insert(expected.end(), filled.begin(), filled.end());
      expected.insert(expected.end(), c.neighbours.begin(), c.neighbours.end());
      if (line == 5) expected.insert(expected.end(), filled.begin(), filled.end());
      EXPECT_EQ(neighbours, expected);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RecordLineTest,
    ::testing::Values(
        LineCase{"generator_layout", " 17  80   3 999", {80, 3, 999}, ""},
        LineCase{"four_digits", "1000 1001   2 4000", {1001, 2, 4000}, ""},
        LineCase{"eight_digits", "1 12345678 2 3", {12345678, 2, 3}, ""},
        LineCase{"nine_digits", "1 123456789 2 3", {123456789, 2, 3}, ""},
        LineCase{"ten_digits", "1 1234567890 2 3", {}, kBad},
        LineCase{"leading_zeros", "001 002 003 004", {2, 3, 4}, ""},
        LineCase{"tabs_and_commas", "\t1,\t2 ,3,,4,", {2, 3, 4}, ""},
        LineCase{"signs", "+1 -2 +3 -4", {-2, 3, -4}, ""},
        LineCase{"lone_sign", "1 - 2 3", {}, kBad},
        LineCase{"sign_after_digits", "1 2- 3 4", {}, kBad},
        LineCase{"five_values", "1 2 3 4 5", {}, kBad},
        LineCase{"three_values", "  1   2   3", {}, kFewer},
        LineCase{"one_value", "7", {}, kFewer},
        LineCase{"word", "  1   2 six   4", {}, kBad},
        LineCase{"digits_broken_by_a_word", "  1  2x   3   4", {}, kBad},
        LineCase{"blank", "   \t ", {}, ""},
        LineCase{"empty", "", {}, ""},
        LineCase{"comma_alone", ",", {}, ""}),
    [](const auto& info) { return info.param.name; });

// Random records in the generators' layout and around it, each line read
// inside a long block against the same line read alone.
TEST(RecordLines, LongBlocksReadAsTheirLinesAlone) {
  std::mt19937 random(1221);
  const std::string pieces[] = {" ", "  ", "\t", ",", "0", "7", "12", "999", "1000", "-3", "x"};
  for (int round = 0; round < 200; ++round) {
    std::string text;
    std::vector<std::int32_t> expected;
    bool all_read = true;
    for (int line = 0; line < 40 && all_read; ++line) {
      std::string record;
      if (random() % 2) {
        char plain[32];
        const auto value = [&] { return static_cast<unsigned>(random() % 1000); };
        std::snprintf(plain, sizeof plain, "%3u %3u %3u %3u", value(), value(), value(), value());
        record = plain;
      } else {
        const int count = 1 + random() % 9;
        for (int k = 0; k < count; ++k) record += pieces[random() % std::size(pieces)];
      }
      std::vector<std::int32_t> alone;
      std::string error;
      if (exact::isSeparatorLine(record)) continue;
      all_read = exact::parseGraphBlock(record + "\n", alone, error);
      if (all_read) expected.insert(expected.end(), alone.begin(), alone.end());
      text += record + (random() % 4 ? "\n" : "\r\n");
    }
    std::vector<std::int32_t> neighbours;
    std::string error;
    ASSERT_EQ(exact::parseGraphBlock(text, neighbours, error), all_read) << text;
    if (all_read) {
      EXPECT_EQ(neighbours, expected) << text;
    }
  }
}

struct BlockCase {
  std::string name;
  std::string text;
  std::size_t from;
  std::vector<std::int32_t> neighbours;
  std::size_t end;    // where the block ends
  std::size_t after;  // where the next begins
  friend void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }
};

class BlockEndTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BlockEndTest, StopsAtTheSeparatorLine) {
  const BlockCase& c = GetParam();
  std::vector<std::int32_t> neighbours;
  std::string error;
  BlockEnd stop;
  ASSERT_TRUE(exact::readGraphBlock(c.text, c.from, neighbours, error, stop)) << error;
  EXPECT_EQ(neighbours, c.neighbours);
  EXPECT_EQ(stop.end, c.end);
  EXPECT_EQ(stop.after, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, BlockEndTest,
    ::testing::Values(
        BlockCase{"separator", "1 2 3 4\n0\n5 6 7 8\n", 0, {2, 3, 4}, 8, 10},
        BlockCase{"separator_with_blanks_and_cr", "1 2 3 4\n \t0 \t\r\n5 6 7 8\n", 0, {2, 3, 4}, 8, 15},
        BlockCase{"separator_at_the_end_without_lf", "1 2 3 4\n0", 0, {2, 3, 4}, 8, 9},
        BlockCase{"from_the_second_block", "1 2 3 4\n0\n5 6 7 8\n", 10, {6, 7, 8}, 18, 18},
        BlockCase{"no_separator", "1 2 3 4", 0, {2, 3, 4}, 7, 7},
        BlockCase{"empty_block", "0\n1 2 3 4\n", 0, {}, 0, 2}),
    [](const auto& info) { return info.param.name; });

// Lines that look like a separator but are records or faults: "0," and
// "00" are not a separator (the whole-block reader sees them as lines of
// fewer values, and so does the one that stops at separators).
TEST(BlockEnd, OnlyAZeroWithBlanksEndsABlock) {
  for (const std::string line : {"0,", "00", "+0", "0 0"}) {
    std::vector<std::int32_t> neighbours;
    std::string error;
    BlockEnd stop;
    EXPECT_FALSE(exact::readGraphBlock("1 2 3 4\n" + line + "\n", 0, neighbours, error, stop)) << line;
    EXPECT_EQ(error, "line 2" + kFewer) << line;
  }
}

}  // namespace
}  // namespace kavenor::testing
