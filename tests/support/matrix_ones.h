// The ones of a matrix that a graph block filled, for comparing the reader
// of ones with the reference reader of matrices.
#pragma once

#include <cstdint>
#include <vector>

#include "spectra/adjacency_matrix.h"

namespace kavenor {

// The storage indices of the entries of `matrix` that are not 0.0, in
// ascending order.
std::vector<std::uint32_t> onesOf(const AdjacencyMatrix& matrix);

}  // namespace kavenor
