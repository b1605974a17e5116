// The adjacency listing: each matrix as a grid of 0 and 1 digits.
#pragma once

#include <cstdint>

#include "spectra/adjacency_matrix.h"
#include "records/record_sink.h"

namespace kavenor {

// Writes the 43-character header of `isomer`, then one row of `atoms`
// digits per matrix row, each entry rounded to its nearest integer. The
// isomer's records reach the sink together.
void writeAdjacencyListing(RecordSink& listing, std::int32_t isomer,
                           std::int32_t atoms, const AdjacencyMatrix& matrix);

// The bytes of one isomer's listing at `atoms` atoms (at least 1), line ends
// included: the same for every isomer.
inline std::uint64_t adjacencyListingLength(std::int32_t atoms) {
  const auto n = static_cast<std::uint64_t>(atoms);
  return (43 + 2) + n * (n + 2);
}

}  // namespace kavenor
