/*
 * Finds the first agreeing Fingerprint by trying positions in order; they start at 1, which leaves
 * 0 free for "none".
 */
#include "support/partner_scan.h"

#include "match/tolerance.h"

namespace kavenor {

std::int32_t firstPartnerByScan(double fingerprint, std::span<const double> other) {
  for (std::size_t j = 1; j <= other.size(); ++j) {
    if (fingerprintsAgree(fingerprint, other[j - 1])) return static_cast<std::int32_t>(j);
  }
  return 0;
}

}  // namespace kavenor
