// A search structure over the other file's Fingerprints that finds the
// same first partner as the plain scan in logarithmic time, in memory of
// 4 bytes an isomer beside the sorted Fingerprints (plus about 1/15 of it).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "match/range_minimum.h"

namespace kavenor {

class PartnerIndex {
 public:
  // Indexes a copy of the other list's Fingerprints, position j at
  // other[j - 1]; `other` is left as it is.
  explicit PartnerIndex(std::span<const double> other);

  // Indexes the other list's Fingerprints where they are: sorts `other` in
  // place (its order is lost, NaN entries last), which must then outlive the
  // index and not change. Costs no copy of the values.
  static PartnerIndex sortingInPlace(std::span<double> other);

  PartnerIndex(PartnerIndex&&) = default;
  PartnerIndex(const PartnerIndex&) = delete;
  PartnerIndex& operator=(const PartnerIndex&) = delete;

  // The smallest position j (from 1) whose Fingerprint agrees with
  // `fingerprint` within the tolerance, or 0: exactly the plain scan's answer.
  std::int32_t firstPartner(double fingerprint) const;

 private:
  PartnerIndex() = default;
  // Sorts `table` (the copy or the caller's) with the positions alongside.
  void build(std::span<double> table);

  std::vector<double> copy_;  // the copied Fingerprints, when copied
  // Fingerprints that can agree with something (not NaN), ascending.
  std::span<const double> values_;
  // positions_[i]: the 1-based position of values_[i] in the other list.
  std::vector<std::int32_t> positions_;
  RangeMinimum smallest_{{}};
};

}  // namespace kavenor
