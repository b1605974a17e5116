// Reading the graph file: one graph block per isomer into its matrix.
#pragma once

#include <cstdint>
#include <vector>

#include "spectra/adjacency_matrix.h"
#include "records/record_source.h"

namespace kavenor {

// Reads graph blocks one after another. Keeps the neighbour buffer of four
// integers from one record to the next (all 0 at the start), so a record
// that gives an item no value keeps the previous record's value there.
class GraphReader {
 public:
  // Reads the next block of `graph` into `matrix`: clears it, skips one
  // record whatever it holds, then takes `atoms` records of a vertex number
  // (unused) and three neighbours; record k sets entries (k, a), (k, b) and
  // (k, c) to 1.0. The matrix is not made symmetric. A neighbour outside 1 to
  // `atoms` stops the run naming `isomer`; a file that ends inside the block
  // is the end-of-file stop.
  void readGraphBlock(RecordSource& graph, std::int32_t atoms,
                      std::int32_t isomer, AdjacencyMatrix& matrix);

  // Reads the next block as readGraphBlock does, with the same values, the
  // same records taken and the same stops, but gives instead of the matrix
  // its ones: the storage indices (m - 1) * atoms + (k - 1) of the entries
  // (k, m) that the block sets to 1.0, ascending and each once, in `ones`.
  // Costs time in proportion to the block's bytes, not to atoms squared.
  // `atoms` squared must fit 32 bits, as for every matrix a run can hold.
  void readGraphBlockOnes(RecordSource& graph, std::int32_t atoms,
                          std::int32_t isomer, std::vector<std::uint32_t>& ones);

 private:
  // Stops the run as readGraphBlock does when a neighbour of the buffer
  // lies outside 1 to `atoms`, naming the first such.
  void requireNeighboursInRange(std::int32_t atoms, std::int32_t isomer,
                                const RecordSource& graph) const;

  // Gives the entries set by the block, met row by row, in storage order.
  void onesInStorageOrder(std::uint32_t order, std::vector<std::uint32_t>& ones);

  // An entry set by the block being read for its ones, row by row.
  struct Entry {
    std::uint32_t column;  // m - 1
    std::uint32_t index;   // the storage index
  };

  std::int32_t buffer_[4] = {0, 0, 0, 0};
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> column_starts_;
};

}  // namespace kavenor
