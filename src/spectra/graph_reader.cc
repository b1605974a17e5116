// GraphReader::readGraphBlockOnes: records of the plain form straight from
// the graph file's buffer, every other record through the general
// free-form read, so that the values, records taken and stops are those of
// the general read alone.
#include "spectra/graph_reader.h"

#include "records/record_cursor.h"
#include "runtime/routine_stack.h"
#include "spectra/neighbour_range.h"

namespace kavenor {

void GraphReader::readGraphBlockOnes(RecordSource& graph, std::int32_t atoms,
                                     std::int32_t isomer,
                                     std::vector<std::uint32_t>& ones) {
  ActiveRoutine active("spectra");
  const std::uint32_t order = atoms < 1 ? 0 : static_cast<std::uint32_t>(atoms);
  entries_.resize(3 * static_cast<std::size_t>(order));
  Entry* next = entries_.data();
  {
    RecordCursor cursor(graph);
    cursor.skipRecord();
    for (std::uint32_t row = 0; row < order; ++row) {
      cursor.readFour(buffer_);
      std::uint32_t a = static_cast<std::uint32_t>(buffer_[1]) - 1;
      std::uint32_t b = static_cast<std::uint32_t>(buffer_[2]) - 1;
      std::uint32_t c = static_cast<std::uint32_t>(buffer_[3]) - 1;
      // A stop here settles the cursor on its way out.
      if (a >= order || b >= order || c >= order) {
        requireNeighboursInRange(buffer_, atoms, isomer, graph);
      }
      *next++ = {a, a * order + row};
      if (b != a) *next++ = {b, b * order + row};
      if (c != a && c != b) *next++ = {c, c * order + row};
    }
  }
  entries_.resize(static_cast<std::size_t>(next - entries_.data()));
  onesInStorageOrder(order, ones);
}

void GraphReader::onesInStorageOrder(std::uint32_t order,
                                     std::vector<std::uint32_t>& ones) {
  // Rows were met in order, so placing each row's entries by column keeps
  // every column's rows ascending: the storage order.
  column_starts_.assign(order + 1, 0);
  for (const Entry& e : entries_) ++column_starts_[e.column + 1];
  for (std::uint32_t m = 0; m < order; ++m) column_starts_[m + 1] += column_starts_[m];
  ones.resize(entries_.size());
  for (const Entry& e : entries_) ones[column_starts_[e.column]++] = e.index;
}

}  // namespace kavenor
