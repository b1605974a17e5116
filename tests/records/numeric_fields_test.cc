// The integer fields and the 24-character real field of records.
#include "records/numeric_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace kavenor {
namespace {

struct IntegerCase {
  std::int64_t value;
  int width;
  const char* expected;
};

// The sign counts as a character: -12 fits in width 3, while -1 does not fit in width 1. A number
// that is too long is not cut or allowed to widen the field; the whole width is filled with
// asterisks, so 123 in width 2 gives "**".
TEST(IntegerField, RightAlignedOrAsterisks) {
  const IntegerCase cases[] = {
      {0, 12, "           0"},
      {-5, 12, "          -5"},
      {7, 12, "           7"},
      {INT32_MIN, 12, " -2147483648"},
      {INT32_MAX, 12, "  2147483647"},
      {0, 1, "0"},
      {1, 1, "1"},
      {9, 1, "9"},
      {10, 1, "*"},
      {-1, 1, "*"},
      {123, 2, "**"},
      {-12, 3, "-12"},
      {42, 5, "   42"},
  };
  for (const IntegerCase& c : cases) {
    std::string out;
    appendIntegerField(out, c.value, c.width);
    EXPECT_EQ(out, c.expected) << c.value << " in width " << c.width;
  }
}

// The width counts only the added characters: "ab" is followed by a field of 4, giving 6 in all. A
// field padded to a total length of 4 would come out as "ab 3".
TEST(IntegerField, AppendsAfterWhatIsThere) {
  std::string out = "ab";
  appendIntegerField(out, 3, 4);
  EXPECT_EQ(out, "ab   3");
}

struct RealCase {
  const char* what;
  double value;
  const char* expected;
};

// Starts from an empty string, so that the result is the field alone and its length can be
// checked.
std::string realField(double value) {
  std::string out;
  appendRealField(out, value);
  return out;
}

// Takes a range of pointers so that tables of different lengths can share it.
void expectFields(const RealCase* begin, const RealCase* end) {
  for (const RealCase* c = begin; c != end; ++c) {
    std::string field = realField(c->value);
    EXPECT_EQ(field, c->expected) << c->what;
    // Checked apart from the text, so that an expected literal with the wrong number of blanks
    // cannot pass together with a field of the same wrong width.
    EXPECT_EQ(field.size(), 24u) << c->what;
  }
}

// The point moves so that fifteen significant digits are shown: 1.5 has 14 decimals and
// 123456.7890123456 has 9. The 0 before the point in 0.5 is not one of the fifteen. With all
// fifteen before the point, the point still closes the number. Five blanks at the end fill the
// place of an exponent such as E-002, so both forms are 24 characters wide.
TEST(RealField, FixedFormShowsFifteenDigits) {
  const RealCase cases[] = {
      {"1.5", 1.5, "   1.50000000000000     "},
      {"0.5", 0.5, "  0.500000000000000     "},
      {"-0.5", -0.5, " -0.500000000000000     "},
      {"-1", -1.0, "  -1.00000000000000     "},
      {"0.1", 0.1, "  0.100000000000000     "},
      {"100", 100.0, "   100.000000000000     "},
      {"1/3", 1.0 / 3.0, "  0.333333333333333     "},
      {"2/3", 2.0 / 3.0, "  0.666666666666667     "},
      {"0.12345678901234568", 0.12345678901234568, "  0.123456789012346     "},
      {"123456.7890123456", 123456.7890123456, "   123456.789012346     "},
      {"fifteen-digit whole number", 123456789012345.0,
       "   123456789012345.     "},
      {"negative fifteen-digit whole number", -123456789012345.0,
       "  -123456789012345.     "},
      {"largest fifteen-digit whole number", 999999999999999.0,
       "   999999999999999.     "},
      {"just below 10^15, rounding down", 999999999999999.375,
       "   999999999999999.     "},
  };
  expectFields(std::begin(cases), std::end(cases));
}

TEST(RealField, RoundingToFifteenDigitsDecidesTheDigitsBeforeThePoint) {
  const RealCase cases[] = {
      {"just below 0.1", std::nextafter(0.1, 0.0), "  0.100000000000000     "},
      {"just below 1", std::nextafter(1.0, 0.0), "   1.00000000000000     "},
      {"just below 100", std::nextafter(100.0, 0.0), "   100.000000000000     "},
      {"just below -1", -std::nextafter(1.0, 0.0), "  -1.00000000000000     "},
  };
  expectFields(std::begin(cases), std::end(cases));
}

// Used for nonzero values that, rounded to fifteen digits, are below 0.1 or reach 10^15. The
// double just below 10^15 is 999999999999999.875: fifteen digits round it up to 10^15, which
// selects this form, and sixteen digits then give 9.999999999999999E+014. The exponent has three
// digits even where two would do.
TEST(RealField, ExponentFormShowsSixteenDigits) {
  const RealCase cases[] = {
      {"0.05", 0.05, "  5.000000000000000E-002"},
      {"-0.05", -0.05, " -5.000000000000000E-002"},
      {"0.099", 0.099, "  9.900000000000000E-002"},
      {"10^15", 1e15, "  1.000000000000000E+015"},
      {"-10^15", -1e15, " -1.000000000000000E+015"},
      {"just below 10^15, rounding up", std::nextafter(1e15, 0.0),
       "  9.999999999999999E+014"},
      {"10^22", 1e22, "  1.000000000000000E+022"},
      {"10^100", 1e100, "  1.000000000000000E+100"},
      {"1e-300", 1e-300, "  1.000000000000000E-300"},
      {"-1e-300", -1e-300, " -1.000000000000000E-300"},
      {"smallest subnormal", std::numeric_limits<double>::denorm_min(),
       "  4.940656458412465E-324"},
      {"largest finite", std::numeric_limits<double>::max(),
       "  1.797693134862316E+308"},
      {"most negative finite", -std::numeric_limits<double>::max(),
       " -1.797693134862316E+308"},
  };
  expectFields(std::begin(cases), std::end(cases));
}

TEST(RealField, HalfWayValuesGoToTheEvenDigit) {
  const RealCase cases[] = {
      // Fifteen-digit ties in the fixed form.
      {"1234567890123.125", 1234567890123.125, "   1234567890123.12     "},
      {"1234567890123.375", 1234567890123.375, "   1234567890123.38     "},
      {"123456789012.0625", 123456789012.0625, "   123456789012.062     "},
      {"123456789012.1875", 123456789012.1875, "   123456789012.188     "},
      // A tie below 10^15 that stays below it, and one that reaches it.
      {"999999999999998.5", 999999999999998.5, "   999999999999998.     "},
      {"999999999999999.5", 999999999999999.5, "  9.999999999999995E+014"},
      // Sixteen-digit ties in the exponent form.
      {"1000000000000000.5", 1000000000000000.5, "  1.000000000000000E+015"},
      {"1000000000000001.5", 1000000000000001.5, "  1.000000000000002E+015"},
  };
  expectFields(std::begin(cases), std::end(cases));
}

// Zero takes the exponent form although it has no first digit to place, and negative zero loses
// its sign. A NaN is shown without a sign too, while infinity keeps its minus. The words start
// after one blank and are padded on the right, not right-aligned, to keep the 24 characters.
TEST(RealField, ZeroNaNAndInfinityHaveTextsOfTheirOwn) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  const RealCase cases[] = {
      {"zero", 0.0, "  0.000000000000000E+000"},
      {"negative zero", -0.0, "  0.000000000000000E+000"},
      {"NaN", nan, " NaN                    "},
      {"negative NaN", -nan, " NaN                    "},
      {"Infinity", infinity, " Infinity               "},
      {"-Infinity", -infinity, " -Infinity              "},
  };
  expectFields(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace kavenor
