/*
 * Rewrites a matrix's entries in place, keeping its order and storage.
 */
#include "spectra/adjacency_matrix.h"

#include <algorithm>

namespace kavenor {

void AdjacencyMatrix::clear() {
  std::fill_n(entries_.data(), entries_.size(), 0.0);
}

void fillFromOnes(AdjacencyMatrix& matrix, std::span<const std::uint32_t> ones) {
  matrix.clear();
  // Unchecked raw access: each index must be below order squared; repeats are harmless.
  for (std::uint32_t e : ones) matrix.data()[e] = 1.0;
}

}  // namespace kavenor
