// The fixed-width text field of typed file names and its comparison.
#include "records/text_field.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "records/run_stop.h"
#include "records/string_source.h"

namespace kavenor {
namespace {

// `text` followed by blanks up to 80 bytes.
std::string blankPadded(std::string text) {
  // resize would also cut a longer text, so callers must pass at most 80 bytes.
  text.resize(80, ' ');
  return text;
}

struct FieldCase {
  const char* what;
  std::string text;
  std::string expected;
};

// The line end is taken off before padding, and with it only one CR: "abc\r\r\n" keeps the first
// CR as data. A line of 80 bytes fills the field without blanks, and a longer one loses its tail.
TEST(TextField, TakesTheFirst80BytesBlankPadded) {
  // Two letters show which end is kept: the first 80 bytes are 40 x's and 40 y's, while the last
  // 80 would hold only 30 x's.
  const std::string ninety = std::string(40, 'x') + std::string(50, 'y');
  const FieldCase cases[] = {
      {"90-character line", ninety + "\n", ninety.substr(0, 80)},
      {"abc", "abc\n", blankPadded("abc")},
      {"empty line", "\n", std::string(80, ' ')},
      {"leading blanks and tab", "  \tC60.w0d\n", blankPadded("  \tC60.w0d")},
      {"CR LF", "abc\r\n", blankPadded("abc")},
      {"CR CR LF keeps one CR", "abc\r\r\n", blankPadded("abc\r")},
      {"no line end", "abc", blankPadded("abc")},
      {"exactly 80 bytes", std::string(80, 'z') + "\r\n", std::string(80, 'z')},
      {"trailing blanks kept", "a  \n", blankPadded("a  ")},
  };
  for (const FieldCase& c : cases) {
    StringSource source(c.text);
    EXPECT_EQ(readTextField(source, 80), c.expected) << c.what;
  }
}

// The first line has 90 bytes and the field takes 80. The other 10 must be consumed with the
// record, or the second read would return a's instead of "second".
TEST(TextField, EachReadTakesOneRecord) {
  StringSource source(std::string(90, 'a') + "\nsecond\n");
  readTextField(source, 80);
  EXPECT_EQ(readTextField(source, 6), "second");
}

// An input with no bytes and one whose next record is a lone SUB both count as ended. A blank
// field would be wrong here, because an empty line gives exactly that.
TEST(TextField, EndOfInputStops) {
  for (const char* text : {"", "\x1a\n", "\x1a\r\n"}) {
    StringSource source(text, -4, "CONIN$");
    // Keeps a copy of the caught stop for the checks after the try. It stays empty when nothing is
    // thrown, and ASSERT_TRUE then leaves the test before the stop is read.
    std::optional<RunStop> stop;
    try {
      readTextField(source, 80);
    } catch (const RunStop& raised) {
      stop = raised;
    }
    ASSERT_TRUE(stop) << "no stop for a text of " << std::string(text).size() << " bytes";
    EXPECT_EQ(stop->code(), StopCode::kEndOfFile);
    EXPECT_EQ(stop->message(), "end-of-file during read, unit -4, file CONIN$");
  }
}

struct EqualsCase {
  std::string field;
  bool equal;
};

// The shorter text counts as if it were filled with blanks, so only blanks at the end are ignored.
// A tab or CR at the end makes a difference, as do a leading blank, a path in front and the case
// of a letter.
TEST(TextEquals, BlankPaddedComparisonWithResultTxt) {
  const EqualsCase cases[] = {
      {blankPadded("result.txt"), true},
      {"result.txt", true},
      {"result.txt ", true},
      {blankPadded("Result.txt"), false},
      {blankPadded(" result.txt"), false},
      {blankPadded("out/result.txt"), false},
      {"./result.txt", false},
      {"result.txt\t", false},
      {"result.txt\r", false},
      {"result.txtx", false},
      {"result.tx", false},
      {std::string(80, ' '), false},
  };
  for (const EqualsCase& c : cases) {
    EXPECT_EQ(textEquals(c.field, "result.txt"), c.equal) << "|" << c.field << "|";
    // Either side may be the padded one, so the comparison is repeated with the arguments
    // exchanged.
    EXPECT_EQ(textEquals("result.txt", c.field), c.equal) << "|" << c.field << "| second";
  }
}

TEST(TextEquals, EmptyTextEqualsBlanksOnly) {
  EXPECT_TRUE(textEquals("", ""));
  EXPECT_TRUE(textEquals("", "   "));
  EXPECT_FALSE(textEquals("", " a"));
}

}  // namespace
}  // namespace kavenor
