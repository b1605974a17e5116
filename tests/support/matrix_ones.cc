/*
 * Lists a matrix's nonzero entries in one pass over its storage.
 */
#include "support/matrix_ones.h"

namespace kavenor {

std::vector<std::uint32_t> onesOf(const AdjacencyMatrix& matrix) {
  std::vector<std::uint32_t> ones;
  const std::uint64_t count = extentOf(matrix.order()) * extentOf(matrix.order());
  // Walking the storage upward gives the ascending order without a sort.
  for (std::uint64_t e = 0; e < count; ++e) {
    if (matrix.data()[e] != 0.0) ones.push_back(static_cast<std::uint32_t>(e));
  }
  return ones;
}

}  // namespace kavenor
