// The arrays of a run, sized once from the typed counts.
#pragma once

#include <cstdint>

#include "spectra/adjacency_matrix.h"
#include "runtime/checked_array.h"

namespace kavenor {

struct RunArrays {
  // Allocates, in this order, the matrix, the Spectrum, the current and the
  // other FingerprintTable and the LinkTable; a count below 1 gives empty
  // arrays. The first array whose size overflows, or whose memory cannot be
  // had, stops the run. The tables start at zero.
  RunArrays(std::int32_t atoms, std::int32_t isomers);

  // The atom count as typed (also below 1, which the solver refuses).
  std::int32_t atoms;
  AdjacencyMatrix matrix;
  CheckedArray<double> spectrum;
  CheckedArray<double> current;
  CheckedArray<double> other;
  CheckedArray<std::int32_t> link;
};

}  // namespace kavenor
