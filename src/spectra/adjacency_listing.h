// The adjacency listing: each matrix as a grid of 0 and 1 digits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "spectra/adjacency_matrix.h"
#include "records/record_sink.h"

namespace kavenor {

// Writes the 43-character header of `isomer`, then one row of `atoms`
// digits per matrix row, each entry rounded to its nearest integer. The
// isomer's records reach the sink together.
void writeAdjacencyListing(RecordSink& listing, std::int32_t isomer,
                           std::int32_t atoms, const AdjacencyMatrix& matrix);

// The same bytes for the matrix that is 0.0 but for 1.0 at the storage
// indices `ones` (fillFromOnes), each below atoms * atoms, without
// building the matrix: the listing of a run costs a copy of its digits, not
// a rounding of every entry. The digits are built in `grid`, which the
// caller keeps between calls: once it holds atoms * atoms characters the
// listing takes no memory of its own.
void writeAdjacencyListing(RecordSink& listing, std::int32_t isomer, std::int32_t atoms,
                           std::span<const std::uint32_t> ones, std::string& grid);

// The bytes of the longest record of the listing at `atoms` atoms, line end
// included: with adjacencyListingLength() room for a sink (RecordSink::reserve).
std::size_t listingRecordBytes(std::int32_t atoms);

// The bytes of one isomer's listing at `atoms` atoms (at least 1), line ends
// included: the same for every isomer.
inline std::uint64_t adjacencyListingLength(std::int32_t atoms) {
  const auto n = static_cast<std::uint64_t>(atoms);
  return (43 + 2) + n * (n + 2);
}

}  // namespace kavenor
