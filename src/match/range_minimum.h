// The smallest entry of any run of a fixed table of positions, in memory
// that grows linearly with the table.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kavenor {

class RangeMinimum {
 public:
  // Answers about `entries`, which must outlive this object and not change;
  // keeps the minima of blocks of kFanout entries, of blocks of kFanout such
  // blocks, and so on: about entries.size() / (kFanout - 1) more entries.
  explicit RangeMinimum(std::span<const std::int32_t> entries);

  // The smallest of entries[begin] .. entries[end - 1]; begin < end <= size.
  // Reads at most 2 * kFanout entries on each level of blocks: runs of one
  // or two entries, the common case, cost no more than reading them.
  std::int32_t smallest(std::size_t begin, std::size_t end) const;

  static constexpr std::size_t kFanout = 16;

 private:
  std::span<const std::int32_t> entries_;
  // blocks_[k][i]: the smallest entry of block i of level k + 1, which holds
  // kFanout blocks (or entries) of level k, the last one maybe fewer.
  std::vector<std::vector<std::int32_t>> blocks_;
};

}  // namespace kavenor
