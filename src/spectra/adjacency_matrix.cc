#include "spectra/adjacency_matrix.h"

#include <algorithm>

namespace kavenor {

void AdjacencyMatrix::clear() {
  std::fill_n(entries_.data(), entries_.size(), 0.0);
}

}  // namespace kavenor
