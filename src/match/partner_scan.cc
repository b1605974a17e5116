/*
 * Tries positions upwards and returns at the first agreement, so the smallest wins; an empty list
 * gives 0.
 */
#include "match/partner_scan.h"

#include "match/tolerance.h"

namespace kavenor {

std::int32_t firstPartnerByScan(double fingerprint, const double* other,
                                std::int32_t count) {
  for (std::int32_t j = 1; j <= count; ++j) {
    if (fingerprintsAgree(fingerprint, other[j - 1])) return j;
  }
  return 0;
}

}  // namespace kavenor
