#include "match/pairing.h"

#include <algorithm>

#include "match/partner_index.h"

namespace kavenor {

Pairing pairFingerprints(std::span<const double> current,
                         std::span<const double> other,
                         std::span<std::int32_t> link) {
  std::fill(link.begin(), link.end(), 0);
  Pairing pairing;
  pairing.lines.reserve(current.size());
  PartnerIndex index(other);
  for (std::size_t i = 1; i <= current.size(); ++i) {
    PairingLine line;
    line.partner = index.firstPartner(current[i - 1]);
    if (line.partner == 0) {
      pairing.unpaired = true;
    } else {
      std::int32_t& claimant = link[static_cast<std::size_t>(line.partner - 1)];
      line.earlier = claimant;
      if (claimant != 0) pairing.claimed_twice = true;
      claimant = static_cast<std::int32_t>(i);
    }
    pairing.lines.push_back(line);
  }
  return pairing;
}

}  // namespace kavenor
