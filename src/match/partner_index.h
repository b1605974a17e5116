// A search structure over the other file's Fingerprints that finds the
// same first partner as the plain scan in logarithmic time.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kavenor {

class PartnerIndex {
 public:
  // Indexes the other list's Fingerprints, position j at other[j - 1]; the
  // values are copied.
  explicit PartnerIndex(std::span<const double> other);

  // The smallest position j (from 1) whose Fingerprint agrees with
  // `fingerprint` within the tolerance, or 0: exactly the plain scan's answer.
  std::int32_t firstPartner(double fingerprint) const;

 private:
  std::int32_t smallestPosition(std::size_t begin, std::size_t end) const;

  // Fingerprints that can agree with something (not NaN), ascending.
  std::vector<double> values_;
  // levels_[k][i]: smallest position among sorted entries i .. i + 2^k - 1;
  // levels_[0] holds the 1-based position of each sorted value.
  std::vector<std::vector<std::int32_t>> levels_;
};

}  // namespace kavenor
