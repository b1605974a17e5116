// What one value of a free-form read means for an integer or a real target.
#pragma once

#include <cstdint>
#include <string_view>

namespace kavenor {

enum class ValueError {
  kNone,
  kSyntax,      // not a number by its characters
  kConversion,  // a logical, a quoted text, an unknown word, or out of range
};

struct IntegerValue {
  ValueError error = ValueError::kNone;
  std::int32_t value = 0;
};

struct RealValue {
  ValueError error = ValueError::kNone;
  double value = 0.0;
};

// An integer target takes a sign and digits within 32 bits, or any real
// number form truncated toward zero (saturated at the 32-bit limits, also
// beyond the double range), or a quoted text of sign and digits; the words
// Inf, Infinity and NaN are conversion errors.
IntegerValue integerFromText(std::string_view text);

// A real target takes sign, digits with at most one point, an optional
// exponent (E, D or Q in either case, or a sign alone), or the words Inf,
// Infinity and NaN in any case; the result is the nearest double (Infinity
// beyond the largest finite one).
RealValue realFromText(std::string_view text);

}  // namespace kavenor
