// Free-form reads: values separated by blanks, commas and line ends, null
// values, repeat counts, slashes, the accepted number forms and the stops.
#include "records/free_form_read.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "records/record_sink.h"
#include "records/run_stop.h"
#include "support/stop_of.h"
#include "records/string_sink.h"
#include "records/string_source.h"

namespace kavenor {
namespace {

// Marks a target that the read left alone. None of the integer rows below contains -99, so finding
// it afterwards means a null value or a slash skipped that target.
constexpr std::int32_t kUntouched = -99;

// Reads `count` integers from `text`, all targets starting as kUntouched.
std::vector<std::int32_t> readIntegers(StringSource& source, std::size_t count) {
  // The vector gets its full size before any address is taken; growing it later could move the
  // elements and leave the targets pointing at freed memory.
  std::vector<std::int32_t> values(count, kUntouched);
  std::vector<FreeTarget> targets;
  // Has to bind by reference: a copy would hand out the address of the loop variable instead of
  // the element.
  for (std::int32_t& value : values) targets.emplace_back(&value);
  readFreeForm(source, std::span<const FreeTarget>(targets));
  return values;
}

// Starts a new source on each call. Tests that check where the next read begins use the overload
// above, which goes on from the position the source has reached.
std::vector<std::int32_t> readIntegers(const std::string& text, std::size_t count) {
  StringSource source(text);
  return readIntegers(source, count);
}

// The length of `expected` also sets how many targets are read, so "60 70" with one expected value
// asks for one integer and ignores the 70.
struct IntegerReadCase {
  const char* line;
  std::vector<std::int32_t> expected;  // one per target
};

TEST(FreeFormRead, IntegerTargets) {
  // In "3*2" with two targets the third repeat is dropped. A bare "2*" stands for two null values,
  // so "2* 5" leaves two targets alone and puts 5 in the third. Two commas in a row enclose a null
  // value, but a comma at the end of a record does not add one: "1,\n2" gives 1 and 2. "25e-1" is
  // 2.5 and is cut to 2.
  const IntegerReadCase cases[] = {
      {"60", {60}},
      {"  60  ", {60}},
      {"60 70", {60}},
      {"\n60", {60}},
      {"\n   \n\t\n60", {60}},
      {"+5", {5}},
      {"-0", {0}},
      {"007", {7}},
      {"-2147483648", {INT32_MIN}},
      {"2147483647", {INT32_MAX}},
      // Real forms are truncated toward zero.
      {"60.9", {60}},
      {"-0.5", {0}},
      {"6E1", {60}},
      {"3.7", {3}},
      {"-3.7", {-3}},
      {"1.5D0", {1}},
      {"25e-1", {2}},
      // Quoted integers.
      {"'42'", {42}},
      {"\"-7\"", {-7}},
      // Separators, null values, repeat counts and the slash.
      {"1 2\t3", {1, 2, 3}},
      {"\r5 \r 6", {5, 6}},
      {"1,2,,4", {1, 2, kUntouched, 4}},
      {"1 , 2 ,  , 4", {1, 2, kUntouched, 4}},
      {",5", {kUntouched, 5}},
      {"2*7 1", {7, 7, 1}},
      {"3*2", {2, 2}},
      {"2* 5", {kUntouched, kUntouched, 5}},
      {"1,2*,4", {1, kUntouched, kUntouched, 4}},
      {"5 /", {5, kUntouched}},
      {"5/ 6", {5, kUntouched}},
      {"/", {kUntouched}},
      // Values go on to following records.
      {"1 2 3\n4", {1, 2, 3, 4}},
      {"1,\n2", {1, 2}},
      {"1\n\n  \n2", {1, 2}},
  };
  for (const IntegerReadCase& c : cases) {
    EXPECT_EQ(readIntegers(c.line, c.expected.size()), c.expected) << "|" << c.line << "|";
  }
}

// Checks merely that such a read finishes; the integer it stores is left open. The form of the
// number decides: "2147483648.0" passes here, while the plain integer 2147483648 stops with number
// 64 in ValuesThatAreNoNumbersStop.
TEST(FreeFormRead, RealFormsOutsideThe32BitRangeDoNotStop) {
  for (const char* line : {"3E9", "-3E9", "1e300", "2147483648.0", "1e400", "-1D999"}) {
    EXPECT_FALSE(stopOf([&] { readIntegers(line, 1); })) << line;
  }
}

struct RealReadCase {
  const char* line;
  double expected;
};

TEST(FreeFormRead, RealTargets) {
  const double infinity = std::numeric_limits<double>::infinity();
  // A sign after the digits starts an exponent without a letter, so "1.5-3" is 0.0015.
  // 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes to the even one below;
  // ...995 goes up to ...996. The smallest positive double is about 4.94e-324, so 2.5e-324, just
  // over half of it, rounds up to it and 2e-324 rounds to 0.
  const RealReadCase cases[] = {
      {"1.5", 1.5},
      {"7", 7.0},
      {"5.", 5.0},
      {".5", 0.5},
      {"5.0", 5.0},
      {"-0.5", -0.5},
      {"+2.5", 2.5},
      {"0.1", 0.1},
      {"1.5D0", 1.5},
      {"1.5d0", 1.5},
      {"1.5-3", 1.5e-3},
      {"1.5+3", 1500.0},
      {"1q2", 100.0},
      {"1Q-2", 0.01},
      {"2E-1", 0.2},
      {"6e+1", 60.0},
      {"  1.50000000000000     ", 1.5},
      {"5.000000000000000E-002", 0.05},
      // Nearest double, ties to even.
      {"9007199254740993", 9007199254740992.0},
      {"9007199254740995", 9007199254740996.0},
      {"1.7976931348623157e308", std::numeric_limits<double>::max()},
      {"5e-324", std::numeric_limits<double>::denorm_min()},
      {"2.5e-324", std::numeric_limits<double>::denorm_min()},
      {"2e-324", 0.0},
      {"1E-400", 0.0},
      // Beyond the largest finite value the nearest is infinite.
      {"1e400", infinity},
      {"-1.5Q999", -infinity},
      // Words.
      {"Inf", infinity},
      {"infinity", infinity},
      {"-INF", -infinity},
      {"+Infinity", infinity},
  };
  for (const RealReadCase& c : cases) {
    StringSource source(c.line);
    // The starting value is not among the expected results, so a read that stored nothing would be
    // noticed.
    double value = -99.0;
    readFreeForm(source, value);
    // Exact equality is meant: a conversion that is off by one unit in the last place must fail.
    EXPECT_EQ(value, c.expected) << "|" << c.line << "|";
  }
  // NaN is unequal to itself, so these rows cannot go through the EXPECT_EQ loop above and are
  // tested with isnan instead.
  for (const char* line : {"NaN", "nan", "-NaN", "+nAn"}) {
    StringSource source(line);
    double value = 0.0;
    readFreeForm(source, value);
    EXPECT_TRUE(std::isnan(value)) << line;
  }
}

TEST(FreeFormRead, RealTargetsTakeRepeatsNullsAndSlash) {
  // The repeat fills a and b. The comma after it only ends that item, the second comma makes c a
  // null value, 3 goes to d, and the slash ends the read before e. Both c and e therefore keep
  // their -1.
  StringSource source("2*1.5,,3 /\n");
  double a = 0, b = 0, c = -1, d = 0, e = -1;
  readFreeForm(source, a, b, c, d, e);
  EXPECT_EQ(a, 1.5);
  EXPECT_EQ(b, 1.5);
  EXPECT_EQ(c, -1.0);
  EXPECT_EQ(d, 3.0);
  EXPECT_EQ(e, -1.0);
}

TEST(FreeFormRead, IntegerAndRealOfAFingerprintRecord) {
  // Each call takes one record. The blanks and the carriage return after the second value must
  // neither count as a further value nor delay the next call, which has to start at the record
  // with 12.
  StringSource source("           1   1.50000000000000     \r\n"
                      "          12 -0.500000000000000     \r\n");
  std::int32_t number = 0;
  double value = 0;
  readFreeForm(source, number, value);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(value, 1.5);
  readFreeForm(source, number, value);
  EXPECT_EQ(number, 12);
  EXPECT_EQ(value, -0.5);
}

// Writing keeps a limited number of digits, so `read` is the double nearest to the written text
// and may differ from `written`: 1/3 comes back as 0.333333333333333. Values short enough to be
// written in full, such as 0.05, come back unchanged.
TEST(FreeFormRead, FingerprintRecordReadsBackRoundedToItsDigits) {
  struct RoundTrip {
    double written;
    double read;
  };
  const RoundTrip cases[] = {
      {1.0 / 3.0, 0.333333333333333},
      {-31.527864045000420, -31.5278640450004},
      {0.05, 0.05},
      {std::nextafter(1e15, 0.0), 9.999999999999999e14},
      {1e-300, 1e-300},
      {0.0, 0.0},
  };
  for (const RoundTrip& c : cases) {
    StringSink sink;
    sink.writeFreeForm({7, c.written});
    StringSource source(sink.text());
    std::int32_t number = 0;
    double value = -1;
    readFreeForm(source, number, value);
    EXPECT_EQ(number, 7);
    EXPECT_EQ(value, c.read) << sink.text();
  }
}

// A read consumes its last record whole: 70 is lost, and the second call starts at 80 instead of
// resuming in the middle of the line.
TEST(FreeFormRead, RestOfTheLastRecordIsDropped) {
  StringSource source("60 70\n80\n");
  EXPECT_EQ(readIntegers(source, 1), std::vector<std::int32_t>{60});
  EXPECT_EQ(readIntegers(source, 1), std::vector<std::int32_t>{80});
}

// The fourth target draws the read into "4 5". That record then counts as used up, so 5 is dropped
// and the next call gets 6.
TEST(FreeFormRead, FourthValueComesFromTheNextRecordWhichIsUsedUp) {
  StringSource source("1 2 3\n4 5\n6\n");
  EXPECT_EQ(readIntegers(source, 4), (std::vector<std::int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(readIntegers(source, 1), std::vector<std::int32_t>{6});
}

// The slash ends the read, but the record is still consumed; otherwise the second call would find
// the 6 behind it.
TEST(FreeFormRead, SlashDropsTheRestOfTheRecord) {
  StringSource source("5 / 6\n7\n");
  EXPECT_EQ(readIntegers(source, 2), (std::vector<std::int32_t>{5, kUntouched}));
  EXPECT_EQ(readIntegers(source, 1), std::vector<std::int32_t>{7});
}

// Covers a line feed alone, one or more carriage returns before it, and a last record with no line
// feed, including one that ends in a bare carriage return.
TEST(FreeFormRead, LineEndsGiveTheSameValues) {
  const char* texts[] = {
      "5 6\n7\n",
      "5 6\r\n7\r\n",
      "5 6\r\r\r\n7\r\r\n",
      "5 6\n7",
      "5 6\r\n7\r",
  };
  for (const char* text : texts) {
    StringSource source(text);
    std::int32_t a = 0, b = 0;
    double c = 0;
    readFreeForm(source, a, b);
    readFreeForm(source, c);
    EXPECT_EQ(a, 5) << text;
    EXPECT_EQ(b, 6) << text;
    EXPECT_EQ(c, 7.0) << text;
    // A read with no targets would accept one more record of whatever content, so the end-of-file
    // stop shows that the final line end, or its absence, leaves no extra empty record behind.
    std::optional<RunStop> stop = stopOf([&] { readFreeForm(source); });
    ASSERT_TRUE(stop) << text;
    EXPECT_EQ(stop->code(), StopCode::kEndOfFile) << text;
  }
}

TEST(FreeFormRead, EmptyListTakesExactlyOneRecord) {
  // The three empty reads take the empty line, the blank line and the line of words in turn.
  // Unlike a read with targets, they do not skip blank records, and they do not parse what they
  // pass, so "not a number" causes no stop.
  StringSource source("\n   \nnot a number, 1 2\n 7\n");
  readFreeForm(source);
  readFreeForm(source);
  readFreeForm(source);
  EXPECT_EQ(readIntegers(source, 1), std::vector<std::int32_t>{7});
  std::optional<RunStop> stop = stopOf([&] { readFreeForm(source); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code(), StopCode::kEndOfFile);
}

// `real_target` is part of the case because the same text can be valid for one type alone: "'42'"
// reads as an integer but stops for a real, and "Inf" the other way round.
struct StopCase {
  const char* line;
  bool real_target;
  int number;
};

TEST(FreeFormRead, ValuesThatAreNoNumbersStop) {
  // Number 59 is the syntax error and 64 the conversion error, as the messages in the next test
  // show. Words that begin like a logical value, NaN or Inf give 64, so "Nope" and "Information"
  // do, while "abc" gives 59. "5\r6" stops although "\r5 \r 6" reads as two values above: a
  // carriage return directly after a digit does not separate when more text follows.
  const StopCase cases[] = {
      // Characters that cannot belong to a number, and broken number forms.
      {"abc", false, 59},        {"abc", true, 59},
      {"1x", true, 59},          {"#", false, 59},
      {"+", false, 59},          {"-", true, 59},
      {"+-5", false, 59},        {"--5", true, 59},
      {"1.2.3", true, 59},       {"1.2.3", false, 59},
      {"1E2E3", true, 59},       {"1.5D2Q1", true, 59},
      {"1.5E", true, 59},        {"1.5E+", true, 59},
      {"5+", true, 59},          {"1.5e-3-2", true, 59},
      {".", true, 59},           {"E5", true, 59},
      {"2*abc", false, 59},      {"\x1a\x1a", false, 59},
      {"5\r6", false, 59},       {"1.5\r\t2", true, 59},
      // Logical values, unknown words, quoted texts, integers beyond 32 bits.
      {"T", false, 64},          {"T", true, 64},
      {"F", true, 64},           {"true", false, 64},
      {".TRUE.", false, 64},     {".false.", true, 64},
      {"Nope", true, 64},        {"Nope", false, 64},
      {"N", true, 64},           {"Information", true, 64},
      {"Inf", false, 64},        {"-NaN", false, 64},
      {"'42'", true, 64},        {"'abc'", false, 64},
      {"\"x\"", true, 64},       {"'12", false, 64},
      {"2147483648", false, 64}, {"-2147483649", false, 64},
      {"9999999999", false, 64}, {"12345678901", false, 64},
  };
  for (const StopCase& c : cases) {
    StringSource source(c.line);
    std::int32_t integer = 0;
    double real = 0;
    std::optional<RunStop> stop = stopOf([&] {
      if (c.real_target) {
        readFreeForm(source, real);
      } else {
        readFreeForm(source, integer);
      }
    });
    // Checked before use because an empty optional must not be dereferenced; `continue` lets the
    // remaining rows run.
    if (!stop) {
      ADD_FAILURE() << "|" << c.line << "| did not stop";
      continue;
    }
    EXPECT_EQ(stop->number(), c.number)
        << "|" << c.line << "| into " << (c.real_target ? "a real" : "an integer");
  }
}

TEST(FreeFormRead, StopNamesTheUnitAndFileOfTheSource) {
  struct NamedCase {
    const char* text;
    int unit;
    const char* name;
    const char* message;
  };
  // The message is the text for the stop's code followed by the unit and file name given to the
  // source. The rows cover the three kinds of stop: syntax, conversion and end of file. The system
  // text stays empty in each.
  const NamedCase cases[] = {
      {"abc", 10, "/data/C60.w0d", "list-directed I/O syntax error, unit 10, file /data/C60.w0d"},
      {"T", -4, "CONIN$", "input conversion error, unit -4, file CONIN$"},
      {"", 12, "/run/result.txt", "end-of-file during read, unit 12, file /run/result.txt"},
  };
  for (const NamedCase& c : cases) {
    StringSource source(c.text, c.unit, c.name);
    std::optional<RunStop> stop = stopOf([&] { readIntegers(source, 1); });
    ASSERT_TRUE(stop) << c.message;
    EXPECT_EQ(stop->message(), c.message);
    EXPECT_EQ(stop->systemText(), "") << c.message;
  }
}

// Values are stored as they are read and are not taken back, so a and b hold 1 and 2 after the
// stop. Code that catches a stop must expect its targets to be partly filled.
TEST(FreeFormRead, TargetsFilledBeforeAStopKeepTheirValues) {
  StringSource source("1 2 abc 4");
  std::int32_t a = 0, b = 0, c = kUntouched, d = kUntouched;
  std::optional<RunStop> stop = stopOf([&] { readFreeForm(source, a, b, c, d); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code(), StopCode::kSyntax);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, kUntouched);
}

TEST(FreeFormRead, EndOfInputStops) {
  struct EndCase {
    const char* what;
    std::string text;
    std::size_t targets;
  };
  // A record holding a single 0x1A character, with or without carriage returns after it, ends the
  // input even if more records follow: in "1\n\x1a\n2\n" the second target never gets the 2. Two
  // such characters together are a syntax error instead, as the table of stops above has it.
  const EndCase cases[] = {
      {"nothing at all", "", 1},
      {"nothing at all, empty list", "", 0},
      {"SUB record", "\x1a", 1},
      {"SUB record, empty list", "\x1a\n5\n", 0},
      {"SUB record with CR LF", "\x1a\r\n", 1},
      {"SUB record with several CR", "\x1a\r\r\n", 1},
      {"SUB record while continuing", "1\n\x1a\n2\n", 2},
      {"fewer values than targets", "1 2 3\n", 4},
      {"only blank lines left", "\n  \n\r\n", 1},
  };
  for (const EndCase& c : cases) {
    StringSource source(c.text);
    // Rows with 0 targets pass an empty list, so they check that a read without targets also stops
    // at the end instead of returning quietly.
    std::optional<RunStop> stop = stopOf([&] { readIntegers(source, c.targets); });
    if (!stop) {
      ADD_FAILURE() << c.what << ": no stop";
      continue;
    }
    EXPECT_EQ(stop->code(), StopCode::kEndOfFile) << c.what;
  }
}

}  // namespace
}  // namespace kavenor
