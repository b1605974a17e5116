/*
 * Both entry points run the same loop and differ in where the index keeps its values and where the
 * lines go: one indexes a copy and collects the lines, the other sorts the caller's table and
 * passes each line on.
 */
#include "match/pairing.h"

#include <algorithm>

#include "match/partner_index.h"

namespace kavenor {
namespace {

// Pairs every isomer of `current` through `index`, giving each line to `each`.
Pairing pairThrough(const PartnerIndex& index, std::span<const double> current,
                    std::span<std::int32_t> link, const PairingLineSink& each) {
  std::fill(link.begin(), link.end(), 0);
  Pairing pairing;
  for (std::size_t i = 1; i <= current.size(); ++i) {
    PairingLine line;
    line.partner = index.firstPartner(current[i - 1]);
    if (line.partner == 0) {
      pairing.unpaired = true;
    } else {
      // `link` needs an entry for every position the index can return, since nothing checks the
      // bound here.
      std::int32_t& claimant = link[static_cast<std::size_t>(line.partner - 1)];
      // Read before the overwrite below, so `earlier` names the previous claimant and not this
      // isomer.
      line.earlier = claimant;
      if (claimant != 0) pairing.claimed_twice = true;
      claimant = static_cast<std::int32_t>(i);
    }
    each(static_cast<std::int32_t>(i), line);
  }
  return pairing;
}

}  // namespace

Pairing pairFingerprints(std::span<const double> current,
                         std::span<const double> other,
                         std::span<std::int32_t> link) {
  std::vector<PairingLine> lines;
  lines.reserve(current.size());
  // The temporary index lives until the call returns, which covers every search.
  Pairing pairing = pairThrough(PartnerIndex(other), current, link,
                                [&lines](std::int32_t, const PairingLine& line) {
                                  lines.push_back(line);
                                });
  pairing.lines = std::move(lines);
  return pairing;
}

Pairing pairFingerprintsInPlace(std::span<const double> current, std::span<double> other,
                                std::span<std::int32_t> link, const PairingLineSink& each) {
  return pairThrough(PartnerIndex::sortingInPlace(other), current, link, each);
}

}  // namespace kavenor
