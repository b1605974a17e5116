// The rounding of a real to the nearest 32-bit integer used by the listing
// and the Fingerprint.
#pragma once

#include <cstdint>

namespace kavenor {

// Adds 0.5 (x >= 0, negative zero included) or -0.5 in one rounded double
// addition, then truncates toward zero: halves go away from zero, and the
// largest double below one half gives 1. `x` must lie within the 32-bit range.
std::int32_t nearestInteger(double x);

}  // namespace kavenor
