// The reference reader of graph blocks: each block through the general
// free-form read into a whole matrix. The program reads the ones of a block
// (spectra/graph_reader.h); tests, fuzz targets and benchmarks compare that
// reader with this one.
#pragma once

#include <cstdint>

#include "records/record_source.h"
#include "spectra/adjacency_matrix.h"

namespace kavenor {

// Reads graph blocks one after another. Keeps the neighbour buffer of four
// integers from one record to the next (all 0 at the start), so a record
// that gives an item no value keeps the previous record's value there.
class MatrixGraphReader {
 public:
  // Reads the next block of `graph` into `matrix`: clears it, skips one
  // record whatever it holds, then takes `atoms` records of a vertex number
  // (unused) and three neighbours; record k sets entries (k, a), (k, b) and
  // (k, c) to 1.0. The matrix is not made symmetric. A neighbour outside 1 to
  // `atoms` stops the run naming `isomer`; a file that ends inside the block
  // is the end-of-file stop.
  void readGraphBlock(RecordSource& graph, std::int32_t atoms, std::int32_t isomer,
                      AdjacencyMatrix& matrix);

 private:
  std::int32_t buffer_[4] = {0, 0, 0, 0};
};

}  // namespace kavenor
