#include "match/range_minimum.h"

#include <algorithm>
#include <limits>

namespace kavenor {

RangeMinimum::RangeMinimum(std::span<const std::int32_t> entries) : entries_(entries) {
  std::span<const std::int32_t> below = entries_;
  // A level is only ever read when a run is longer than 2 * kFanout entries
  // of the level below.
  while (below.size() > 2 * kFanout) {
    std::vector<std::int32_t> level((below.size() + kFanout - 1) / kFanout);
    for (std::size_t i = 0; i < level.size(); ++i) {
      const auto first = below.begin() + static_cast<std::ptrdiff_t>(i * kFanout);
      const auto last = below.begin() +
                        static_cast<std::ptrdiff_t>(std::min(below.size(), (i + 1) * kFanout));
      level[i] = *std::min_element(first, last);
    }
    blocks_.push_back(std::move(level));
    below = blocks_.back();
  }
}

std::int32_t RangeMinimum::smallest(std::size_t begin, std::size_t end) const {
  std::int32_t best = std::numeric_limits<std::int32_t>::max();
  std::span<const std::int32_t> level = entries_;
  for (std::size_t k = 0;; ++k) {
    if (end - begin <= 2 * kFanout) {
      for (std::size_t i = begin; i < end; ++i) best = std::min(best, level[i]);
      return best;
    }
    // The ragged ends on this level, then the whole blocks between them one
    // level up.
    for (; begin % kFanout != 0; ++begin) best = std::min(best, level[begin]);
    for (; end % kFanout != 0; --end) best = std::min(best, level[end - 1]);
    begin /= kFanout;
    end /= kFanout;
    level = blocks_[k];
  }
}

}  // namespace kavenor
