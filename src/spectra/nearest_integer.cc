/*
 * Shifts by a signed half and truncates, so -2.5 gives -3.
 */
#include "spectra/nearest_integer.h"

namespace kavenor {

std::int32_t nearestInteger(double x) {
  double sum = (x >= 0.0 ? 0.5 : -0.5) + x;
  return static_cast<std::int32_t>(sum);
}

}  // namespace kavenor
