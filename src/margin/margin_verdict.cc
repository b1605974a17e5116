/*
 * Turns margin counts into an exit status, the first disqualifying count deciding.
 */
#include "margin/margin_verdict.h"

namespace kavenor {

int marginStatus(std::span<const ListMargins> lists, const PairingMargins* pairing) {
  for (const ListMargins& list : lists) {
    // Only within[0], the pairs below 1.0 times the tolerance, counts here.
    if (list.within[0] > 0 || list.not_finite > 0) return kExitDifference;
  }
  if (pairing != nullptr &&
      (pairing->unpaired > 0 || pairing->claimed_again > 0 || pairing->ambiguous > 0)) {
    return kExitDifference;
  }
  return kExitSuccess;
}

}  // namespace kavenor
