/*
 * Turns the text of one value into a double or a 32-bit integer, reporting trouble as an error
 * code rather than a stop. A real is first sorted by its opening characters (foreign values, then
 * words), then rewritten into the form from_chars reads and converted. An integer tries quoted
 * digits, then plain digits with a strict range check, and hands the remaining forms to the real
 * path, whose result it truncates. Helpers that look at the first character unchecked need a text
 * that is not empty, which their callers make sure of.
 */
#include "records/value_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace kavenor {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSign(char c) { return c == '+' || c == '-'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
bool isExponentLetter(char c) {
  char l = lower(c);
  return l == 'e' || l == 'd' || l == 'q';
}

// Only `text` is folded, so `word` must be given in lower case.
bool equalsIgnoringCase(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (lower(text[i]) != word[i]) return false;
  }
  return true;
}

// Inf, Infinity, NaN and other words, with or without a sign.
bool isWord(std::string_view text) {
  if (!text.empty() && isSign(text[0])) text.remove_prefix(1);
  return !text.empty() && (lower(text[0]) == 'i' || lower(text[0]) == 'n');
}

// A sign alone is refused here, so plainInteger can count on at least one digit.
bool isPlainInteger(std::string_view text) {
  std::size_t i = (!text.empty() && isSign(text[0])) ? 1 : 0;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i) {
    if (!isDigit(text[i])) return false;
  }
  return true;
}

// Needs a text that isPlainInteger accepts: it reads the first character unchecked and takes the
// rest as digits.
IntegerValue plainInteger(std::string_view text) {
  bool negative = text[0] == '-';
  if (isSign(text[0])) text.remove_prefix(1);
  std::int64_t magnitude = 0;
  for (char c : text) {
    magnitude = magnitude * 10 + (c - '0');
    // Testing after each digit keeps the 64-bit magnitude from overflowing on long input. 2^31
    // itself passes because -2147483648 is valid; the positive 2147483648 is refused by the test
    // after the loop.
    if (magnitude > std::int64_t{1} << 31) return {ValueError::kConversion, 0};
  }
  std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max()) {
    return {ValueError::kConversion, 0};
  }
  return {ValueError::kNone, static_cast<std::int32_t>(value)};
}

// Values that are no number by what they are rather than by their
// characters: logicals, quoted texts and unknown words.
bool isForeignValue(std::string_view text) {
  // A sign in front hides these forms: "T" is a conversion error, but "+T" ends as a syntax error.
  char first = text[0];
  if (first == '\'' || first == '"') return true;
  char l = lower(first);
  if (l == 't' || l == 'f') return true;
  if (first == '.' && text.size() > 1) {
    char next = lower(text[1]);
    if (next == 't' || next == 'f') return true;
  }
  return false;
}

// Writes the value as text that from_chars takes: digits, point, 'e',
// exponent sign and digits; the sign of the mantissa is returned apart.
ValueError normalizeReal(std::string_view text, std::string& out,
                         bool& negative) {
  // For example, "-1.5D3" gives "1.5e3" with `negative` set, and "2+3" gives "2e+3". The sign is
  // kept out because from_chars takes no leading plus.
  std::size_t i = 0;
  negative = false;
  if (i < text.size() && isSign(text[i])) {
    negative = text[i] == '-';
    ++i;
  }
  bool digits = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (isDigit(c)) {
      digits = true;
      out.push_back(c);
    } else if (c == '.') {
      if (point) return ValueError::kSyntax;
      point = true;
      out.push_back(c);
    } else {
      break;
    }
  }
  // Refuses "." and "E5", while "5." and ".5" pass.
  if (!digits) return ValueError::kSyntax;
  if (i == text.size()) return ValueError::kNone;
  if (isExponentLetter(text[i])) {
    ++i;
  } else if (!isSign(text[i])) {
    return ValueError::kSyntax;
  }
  out.push_back('e');
  if (i < text.size() && isSign(text[i])) out.push_back(text[i++]);
  std::size_t exponent_start = i;
  for (; i < text.size(); ++i) {
    if (!isDigit(text[i])) return ValueError::kSyntax;
    out.push_back(text[i]);
  }
  // An exponent needs a digit, so "1E" and "1E+" are syntax errors.
  if (i == exponent_start) return ValueError::kSyntax;
  return ValueError::kNone;
}

// Whether the characters could belong to a number at all.
bool hasOnlyNumberCharacters(std::string_view text) {
  for (char c : text) {
    if (!isDigit(c) && c != '.' && !isSign(c) && !isExponentLetter(c)) {
      return false;
    }
  }
  return true;
}

RealValue decimalReal(const std::string& normalized, bool negative) {
  double value = 0.0;
  const char* begin = normalized.data();
  const char* end = begin + normalized.size();
  auto result = std::from_chars(begin, end, value);
  if (result.ec == std::errc::result_out_of_range) {
    // Beyond the double range the nearest rounding gives Infinity (overflow)
    // or zero or a subnormal (underflow); neither is a stop.
    value = std::strtod(normalized.c_str(), nullptr);
  } else if (result.ec != std::errc() || result.ptr != end) {
    return {ValueError::kSyntax, 0.0};
  }
  return {ValueError::kNone, negative ? -value : value};
}

}  // namespace

RealValue realFromText(std::string_view text) {
  if (text.empty()) return {ValueError::kSyntax, 0.0};
  if (isForeignValue(text)) return {ValueError::kConversion, 0.0};
  std::string_view body = text;
  bool negative = false;
  if (isSign(body[0])) {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  if (isWord(text)) {
    if (equalsIgnoringCase(body, "inf") || equalsIgnoringCase(body, "infinity")) {
      double infinity = std::numeric_limits<double>::infinity();
      return {ValueError::kNone, negative ? -infinity : infinity};
    }
    if (equalsIgnoringCase(body, "nan")) {
      return {ValueError::kNone, std::numeric_limits<double>::quiet_NaN()};
    }
    return {ValueError::kConversion, 0.0};
  }
  if (!hasOnlyNumberCharacters(text)) return {ValueError::kSyntax, 0.0};
  std::string normalized;
  ValueError error = normalizeReal(text, normalized, negative);
  if (error != ValueError::kNone) return {error, 0.0};
  return decimalReal(normalized, negative);
}

IntegerValue integerFromText(std::string_view text) {
  if (text.empty()) return {ValueError::kSyntax, 0};
  if (text.size() >= 2 && (text[0] == '\'' || text[0] == '"') &&
      text.back() == text[0]) {
    // A quoted 12 gives 12, but a quoted 1.5 is a conversion error, since only a sign and digits
    // are read inside.
    std::string_view inside = text.substr(1, text.size() - 2);
    if (isPlainInteger(inside)) return plainInteger(inside);
    return {ValueError::kConversion, 0};
  }
  // Must come before the real path, which would saturate: "2147483648" is a conversion error,
  // while "2147483648.0" gives 2147483647.
  if (isPlainInteger(text)) return plainInteger(text);
  RealValue real = realFromText(text);
  if (real.error != ValueError::kNone) return {real.error, 0};
  // The words give no integer; a number form beyond the 32-bit range, one
  // beyond the double range included, saturates.
  if (isWord(text)) return {ValueError::kConversion, 0};
  // No NaN arrives here, since only the word gives one. -3.9 becomes -3, and 1E400, read as
  // Infinity, becomes 2147483647; the two tests keep the cast below in range.
  double truncated = std::trunc(real.value);
  if (truncated >= 2147483647.0) return {ValueError::kNone, 2147483647};
  if (truncated <= -2147483648.0) return {ValueError::kNone, -2147483647 - 1};
  return {ValueError::kNone, static_cast<std::int32_t>(truncated)};
}

}  // namespace kavenor
