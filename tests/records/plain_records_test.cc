// The scans that tell which records a reader may take straight from a
// source's buffer: what they accept, with what values and length, and the
// records they must leave to the general free-form read.
#include "records/plain_records.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace kavenor {
namespace {

// `text` followed by the LF byte that a source keeps after its buffer.
struct Buffered {
  explicit Buffered(std::string text) : bytes(std::move(text) + "\n") {}
  // Leaves out the added LF, though it lies directly behind the view. A scan may run up to that
  // byte, but must not take it for the end of a record: "1 2 3 4" without an LF of its own gives
  // 0.
  std::string_view view() const { return {bytes.data(), bytes.size() - 1}; }
  std::string bytes;
};

using namespace std::string_literals;

struct PlainCase {
  const char* what;
  // A std::string and not a char pointer, because some texts hold a NUL; their literals need the s
  // suffix to keep the bytes from the NUL on.
  std::string text;
  std::size_t length;  // 0: left to the general read
  std::array<std::int32_t, 4> values;
};

// Lengths include the line end but nothing after it: the first case has 15 characters and an LF,
// which makes 16. At most ten digits are taken per value, so 0000000010 passes and eleven digits
// do not, and a ten-digit value must still fit 32 bits. After the fourth value only CRs and the LF
// may follow directly; once a blank has come, the rest of the record does not matter.
TEST(PlainFourIntegers, TakesOnlyRecordsThatTheGeneralReadTakesPlainly) {
  const PlainCase cases[] = {
      {"the layout of graph files", "  1   2   3   4\n  2", 16, {1, 2, 3, 4}},
      {"no leading blank", "60 59 52 53\n", 12, {60, 59, 52, 53}},
      {"tabs as blanks", "\t1\t2 \t3\t4\n", 10, {1, 2, 3, 4}},
      {"leading zeros", "007 0 02 0000000010\n", 20, {7, 0, 2, 10}},
      {"the largest 32-bit value", "2147483647 1 2 3\n", 17, {2147483647, 1, 2, 3}},
      {"CRs before the LF", "1 2 3 4\r\r\n", 10, {1, 2, 3, 4}},
      {"anything after a blank after the fourth", "1 2 3 4 x,/\x1a\r\n", 14, {1, 2, 3, 4}},
      {"a value beyond 32 bits", "1 2 3 2147483648\n", 0, {}},
      {"eleven digits, even with leading zeros", "1 2 3 00000000004\n", 0, {}},
      {"a sign", "1 +2 3 4\n", 0, {}},
      {"a decimal point", "1 2.0 3 4\n", 0, {}},
      {"an exponent", "1 2 3 4E0\n", 0, {}},
      {"a comma", "1,2 3 4\n", 0, {}},
      {"a comma after the fourth", "1 2 3 4,\n", 0, {}},
      {"a null value", "1 2 , 4\n", 0, {}},
      {"a slash", "1 2 3 /\n", 0, {}},
      {"a repeat count", "1 3*2\n", 0, {}},
      {"a word", "1 2 x 4\n", 0, {}},
      {"a quoted value", "1 2 '3' 4\n", 0, {}},
      {"a CR between values", "1 2\r3 4\n", 0, {}},
      {"a leading CR", "\r1 2 3 4\n", 0, {}},
      {"a CR then a blank after the fourth", "1 2 3 4\r \n", 0, {}},
      {"a NUL after the fourth", "1 2 3 4\0\n"s, 0, {}},
      {"fewer than four values", "1 2 3\n4\n", 0, {}},
      {"an empty record", "\n", 0, {}},
      {"no LF in the buffer", "1 2 3 4", 0, {}},
      {"no LF in the buffer after a blank", "1 2 3 4   ", 0, {}},
      {"CRs and no LF in the buffer", "1 2 3 4\r\r", 0, {}},
  };
  for (const PlainCase& c : cases) {
    Buffered buffered(c.text);
    // No accepted record can give -1, as signs are refused, so a value that was not stored shows
    // in the comparison.
    std::int32_t values[4] = {-1, -1, -1, -1};
    std::size_t length = plainFourIntegersLength(buffered.view(), values);
    EXPECT_EQ(length, c.length) << c.what;
    // A refused record promises nothing about `values`, so they are compared only after an
    // accepted one of the right length.
    if (c.length != 0 && length == c.length) {
      EXPECT_EQ((std::array<std::int32_t, 4>{values[0], values[1], values[2], values[3]}),
                c.values)
          << c.what;
    }
  }
}

struct SkipCase {
  const char* what;
  std::string text;
  std::size_t length;  // 0: left to the general read
};

// The content is not looked at, except for one case: a record that is a single SUB, with or
// without CRs before its LF, marks the end of input and must reach the general read. A blank
// before the SUB or a second byte after it makes the record an ordinary one. A record whose LF is
// not yet in the buffer is refused as well, since its length is unknown.
TEST(SkippableRecord, TakesEveryWholeRecordButTheEndOfInputMark) {
  const SkipCase cases[] = {
      {"a header", ">>writegraph0d planar<<\n  1", 24},
      {"a separator", "0\n", 2},
      {"an empty record", "\n\n", 1},
      {"anything at all", "'x',/ \0\t\r\n"s, 10},
      {"SUB and another byte", "\x1a\x1a\n", 3},
      {"SUB after a blank", " \x1a\n", 3},
      {"the SUB record", "\x1a\n", 0},
      {"the SUB record with CRs", "\x1a\r\r\n", 0},
      {"no LF in the buffer", "header", 0},
      {"nothing buffered", "", 0},
  };
  for (const SkipCase& c : cases) {
    Buffered buffered(c.text);
    EXPECT_EQ(skippableRecordLength(buffered.view()), c.length) << c.what;
  }
}

}  // namespace
}  // namespace kavenor
