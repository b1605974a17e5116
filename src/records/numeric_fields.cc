/*
 * Formats numbers into fixed-width columns: std::to_chars makes the digits in a local array, which
 * is then padded on the left. The real field deals with zero, NaN and infinity first, then lets
 * the rounded magnitude decide between fixed and exponent form. Nothing is kept between calls.
 */
#include "records/numeric_fields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace kavenor {
namespace {

// Text longer than the width goes out uncut, so appendIntegerField tests for that before calling.
void appendRightAligned(std::string& out, const char* text, std::size_t length,
                        std::size_t width) {
  if (length < width) out.append(width - length, ' ');
  out.append(text, length);
}

// Significant digits before the point of |value| rounded to 15 significant
// digits, and whether that rounding lies in [0.1, 10^15).
struct FixedFormChoice {
  bool fixed = false;
  int integer_digits = 0;
};

FixedFormChoice chooseForm(double magnitude) {
  // The decimal exponent of |x| rounded to 15 significant digits.
  char text[40];
  // Fourteen decimals make 15 significant digits. The exponent is read after rounding:
  // 999999999999999.9 becomes 1.00000000000000e+15, whose exponent 15 rules out the fixed form.
  auto result = std::to_chars(text, text + sizeof text, magnitude,
                              std::chars_format::scientific, 14);
  *result.ptr = '\0';
  const char* e = std::strchr(text, 'e');
  int exponent = std::atoi(e + 1);
  FixedFormChoice choice;
  choice.fixed = exponent >= -1 && exponent <= 14;
  choice.integer_digits = exponent >= 0 ? exponent + 1 : 0;
  return choice;
}

}  // namespace

void appendIntegerField(std::string& out, std::int64_t value, int width) {
  char text[24];
  auto result = std::to_chars(text, text + sizeof text, value);
  std::size_t length = static_cast<std::size_t>(result.ptr - text);
  std::size_t w = static_cast<std::size_t>(width);
  if (length > w) {
    out.append(w, '*');
    return;
  }
  appendRightAligned(out, text, length, w);
}

void appendRealField(std::string& out, double value) {
  constexpr std::size_t kWidth = kRealFieldWidth;
  // Negative zero also compares equal here, so it is written without a sign.
  if (value == 0.0) {
    appendRightAligned(out, "0.000000000000000E+000", 22, kWidth);
    return;
  }
  if (std::isnan(value)) {
    out.append(" NaN");
    out.append(kWidth - 4, ' ');
    return;
  }
  if (std::isinf(value)) {
    const char* text = value < 0 ? " -Infinity" : " Infinity";
    std::size_t length = std::strlen(text);
    out.append(text, length);
    out.append(kWidth - length, ' ');
    return;
  }
  char text[48];
  char* p = text;
  if (value < 0) *p++ = '-';
  double magnitude = std::fabs(value);
  FixedFormChoice choice = chooseForm(magnitude);
  if (choice.fixed) {
    // 123.456 has 3 digits before the point and gets 12 decimals; 0.5 counts none and gets 15, its
    // leading zero not being significant.
    int decimals = 15 - choice.integer_digits;
    auto result = std::to_chars(p, text + sizeof text, magnitude,
                                std::chars_format::fixed, decimals);
    p = result.ptr;
    // With no decimals to_chars leaves out the point, which happens from 10^14 up.
    if (decimals == 0) *p++ = '.';
    // The 19 columns and five blanks make 24; the blanks stand where the other form has E+NNN.
    appendRightAligned(out, text, static_cast<std::size_t>(p - text), 19);
    out.append(5, ' ');
    return;
  }
  auto result = std::to_chars(p, text + sizeof text, magnitude,
                              std::chars_format::scientific, 15);
  // to_chars writes e+NN or e+NNN; the field wants E+NNN.
  char* e = std::find(p, result.ptr, 'e');
  char sign = e[1];
  const char* digits = e + 2;
  std::size_t digit_count = static_cast<std::size_t>(result.ptr - digits);
  // The digits are copied out first, since writing the new exponent overwrites them in text. They
  // go to the right end over zeros, so 15 becomes 015.
  char exponent[4] = {'0', '0', '0', '\0'};
  std::memcpy(exponent + 3 - digit_count, digits, digit_count);
  p = e;
  *p++ = 'E';
  *p++ = sign;
  std::memcpy(p, exponent, 3);
  p += 3;
  appendRightAligned(out, text, static_cast<std::size_t>(p - text), kWidth);
}

}  // namespace kavenor
