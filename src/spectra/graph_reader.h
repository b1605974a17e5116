// Reading the graph file: one graph block per isomer into the ones of its
// adjacency matrix.
#pragma once

#include <cstdint>
#include <vector>

#include "records/record_source.h"

namespace kavenor {

// Reads graph blocks one after another. Keeps the neighbour buffer of four
// integers from one record to the next (all 0 at the start), so a record
// that gives an item no value keeps the previous record's value there.
class GraphReader {
 public:
  // Reads the next block of `graph`: skips one record whatever it holds,
  // then takes `atoms` records of a vertex number (unused) and three
  // neighbours a, b, c; record k sets the entries (k, a), (k, b) and (k, c)
  // of the isomer's matrix (not made symmetric). Gives the storage indices
  // (m - 1) * atoms + (k - 1) of the entries (k, m) so set, ascending and
  // each once, in `ones`. A neighbour outside 1 to `atoms` stops the run
  // naming `isomer` (neighbour_range.h); a file that ends inside the block
  // is the end-of-file stop. Plain records are taken straight from the
  // source's buffer, every other through the general free-form read, with
  // the same values, records taken and stops as the general read alone.
  // Costs time in proportion to the block's bytes, not to atoms squared.
  // `atoms` squared must fit 32 bits, as for every matrix a run can hold.
  void readGraphBlockOnes(RecordSource& graph, std::int32_t atoms,
                          std::int32_t isomer, std::vector<std::uint32_t>& ones);

 private:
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
