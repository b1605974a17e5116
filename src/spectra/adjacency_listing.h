// The adjacency listing: each matrix as a grid of 0 and 1 digits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "spectra/adjacency_matrix.h"
#include "records/record_sink.h"

namespace kavenor {

// Writes the 43-character header of `isomer`, then one row of `atoms`
// digits per matrix row, each entry rounded to its nearest integer. The
// isomer's records reach the sink together.
void writeAdjacencyListing(RecordSink& listing, std::int32_t isomer,
                           std::int32_t atoms, const AdjacencyMatrix& matrix);

// The same, building each row in `row`, which the caller keeps between
// calls: once it holds `atoms` characters the listing takes no memory of
// its own.
void writeAdjacencyListing(RecordSink& listing, std::int32_t isomer,
                           std::int32_t atoms, const AdjacencyMatrix& matrix,
                           std::string& row);

// The bytes of the block of `atoms` atoms (header and rows, line ends
// included), and of its longest record: room for a sink (RecordSink::reserve).
std::size_t listingBlockBytes(std::int32_t atoms);
std::size_t listingRecordBytes(std::int32_t atoms);

}  // namespace kavenor
