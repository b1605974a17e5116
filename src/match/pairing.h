// The pairing of two lists of Fingerprints: each isomer of the current list
// with the first isomer of the other list whose Fingerprint agrees.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace kavenor {

// What the pairing found for one isomer of the current list.
struct PairingLine {
  // The isomer of the other list (from 1), or 0 when none agrees.
  std::int32_t partner = 0;
  // The isomer of the current list that claimed `partner` last before this
  // one, or 0 when none did.
  std::int32_t earlier = 0;
};

struct Pairing {
  std::vector<PairingLine> lines;  // one per isomer of the current list, in order
  bool claimed_twice = false;      // some partner has more than one claimant
  bool unpaired = false;           // some isomer has no partner
};

// Pairs each current[i - 1] with the smallest j whose other[j - 1] agrees
// within the tolerance (see tolerance.h), exactly as the plain scan would.
// `link` (one entry per isomer of the other list) ends holding the last
// claimant of each isomer there, 0 for none. `other` is left as it is; the
// lines are in the result.
Pairing pairFingerprints(std::span<const double> current,
                         std::span<const double> other,
                         std::span<std::int32_t> link);

// What the pairing found for isomer `isomer` (from 1) of the current list.
using PairingLineSink = std::function<void(std::int32_t isomer, const PairingLine& line)>;

// The same pairing, in the memory of the tables alone: `other` is sorted in
// place for the search (its order is lost), and each isomer's line goes to
// `each` as soon as it is known, in order, instead of into the result,
// whose `lines` stay empty.
Pairing pairFingerprintsInPlace(std::span<const double> current, std::span<double> other,
                                std::span<std::int32_t> link, const PairingLineSink& each);

}  // namespace kavenor
