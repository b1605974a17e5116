#include "match/partner_index.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "match/sort_with_positions.h"
#include "match/tolerance.h"

namespace kavenor {

PartnerIndex::PartnerIndex(std::span<const double> other) : copy_(other.begin(), other.end()) {
  build(copy_);
}

PartnerIndex PartnerIndex::sortingInPlace(std::span<double> other) {
  PartnerIndex index;
  index.build(other);
  return index;
}

void PartnerIndex::build(std::span<double> table) {
  positions_.resize(table.size());
  for (std::size_t j = 0; j < table.size(); ++j) positions_[j] = static_cast<std::int32_t>(j + 1);
  // NaN agrees with nothing: those entries go behind the others, out of the
  // search.
  std::size_t count = table.size();
  for (std::size_t j = 0; j < count;) {
    if (std::isnan(table[j])) {
      --count;
      std::swap(table[j], table[count]);
      std::swap(positions_[j], positions_[count]);
    } else {
      ++j;
    }
  }
  positions_.resize(count);
  const std::span<double> searched = table.first(count);
  sortWithPositions(searched, positions_);
  values_ = searched;
  smallest_ = RangeMinimum(positions_);
}

std::int32_t PartnerIndex::firstPartner(double fingerprint) const {
  if (!std::isfinite(fingerprint)) return 0;  // agrees with nothing
  // For a finite x, the rounded difference x - y falls as y rises, so the
  // values with -tol < x - y < tol form one run of the sorted values.
  const double x = fingerprint;
  auto begin = std::partition_point(values_.begin(), values_.end(), [x](double y) {
    return !(x - y < kMatchTolerance);
  });
  auto end = std::partition_point(begin, values_.end(), [x](double y) {
    return -kMatchTolerance < x - y;
  });
  if (begin == end) return 0;
  return smallest_.smallest(static_cast<std::size_t>(begin - values_.begin()),
                            static_cast<std::size_t>(end - values_.begin()));
}

}  // namespace kavenor
