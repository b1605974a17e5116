#include "spectra/adjacency_matrix.h"

#include <algorithm>

namespace kavenor {

void AdjacencyMatrix::clear() {
  std::fill_n(entries_.data(), entries_.size(), 0.0);
}

std::vector<std::uint32_t> onesOf(const AdjacencyMatrix& matrix) {
  std::vector<std::uint32_t> ones;
  const std::uint64_t count = extentOf(matrix.order()) * extentOf(matrix.order());
  for (std::uint64_t e = 0; e < count; ++e) {
    if (matrix.data()[e] != 0.0) ones.push_back(static_cast<std::uint32_t>(e));
  }
  return ones;
}

void fillFromOnes(AdjacencyMatrix& matrix, std::span<const std::uint32_t> ones) {
  matrix.clear();
  for (std::uint32_t e : ones) matrix.data()[e] = 1.0;
}

}  // namespace kavenor
