#include "match/partner_index.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

#include "match/tolerance.h"

namespace kavenor {

PartnerIndex::PartnerIndex(std::span<const double> other) {
  std::vector<std::int32_t> order;
  for (std::size_t j = 1; j <= other.size(); ++j) {
    if (!std::isnan(other[j - 1])) order.push_back(static_cast<std::int32_t>(j));
  }
  std::stable_sort(order.begin(), order.end(),
                   [other](std::int32_t a, std::int32_t b) {
                     return other[static_cast<std::size_t>(a - 1)] <
                            other[static_cast<std::size_t>(b - 1)];
                   });
  values_.reserve(order.size());
  for (std::int32_t j : order) values_.push_back(other[static_cast<std::size_t>(j - 1)]);

  const std::size_t count = order.size();
  levels_.push_back(std::move(order));
  for (std::size_t width = 2; width <= count; width *= 2) {
    const std::vector<std::int32_t>& below = levels_.back();
    std::vector<std::int32_t> level(count - width + 1);
    for (std::size_t i = 0; i < level.size(); ++i) {
      level[i] = std::min(below[i], below[i + width / 2]);
    }
    levels_.push_back(std::move(level));
  }
}

std::int32_t PartnerIndex::smallestPosition(std::size_t begin,
                                            std::size_t end) const {
  std::size_t level = std::bit_width(end - begin) - 1;
  std::size_t width = std::size_t{1} << level;
  return std::min(levels_[level][begin], levels_[level][end - width]);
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
  return smallestPosition(static_cast<std::size_t>(begin - values_.begin()),
                          static_cast<std::size_t>(end - values_.begin()));
}

}  // namespace kavenor
