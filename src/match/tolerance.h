// The agreement of two Fingerprints.
#pragma once

#include <cmath>

namespace kavenor {

// The double nearest to 1.0E-10 (bit pattern 3DDB7CDFD9D7BDBB).
inline constexpr double kMatchTolerance = 1.0E-10;

// Two Fingerprints agree when their absolute difference is strictly below
// the tolerance; a difference that is not a number never agrees.
inline bool fingerprintsAgree(double a, double b) {
  return std::fabs(a - b) < kMatchTolerance;
}

}  // namespace kavenor
