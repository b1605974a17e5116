// The characters of integer and real fields in records.
#pragma once

#include <cstdint>
#include <string>

namespace kavenor {

// Appends `value` right-aligned in `width` columns: a minus sign for a
// negative value, then the digits; `width` asterisks when it does not fit.
void appendIntegerField(std::string& out, std::int64_t value, int width);

// Width of the real field of a free-form record.
inline constexpr int kRealFieldWidth = 24;
// Width of the integer field of a free-form record.
inline constexpr int kIntegerFieldWidth = 12;

// Appends the 24-character free-form field of `value`: 15 significant digits
// in fixed form from 0.1 up to (not including) 10^15, otherwise 16
// significant digits in exponent form with a three-digit exponent; zero,
// NaN and Infinity have texts of their own.
void appendRealField(std::string& out, double value);

}  // namespace kavenor
