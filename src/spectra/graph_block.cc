/*
 * Reads an isomer's neighbour records into a dense matrix. Each record passes through the reader's
 * buffer and is range-checked before it is used as matrix indices.
 */
#include "spectra/graph_block.h"

#include <string>

#include "records/free_form_read.h"
#include "runtime/routine_stack.h"
#include "records/run_stop.h"

namespace kavenor {
namespace {

[[noreturn]] void stopForNeighbour(std::int32_t value, std::int32_t atoms,
                                   std::int32_t isomer,
                                   const RecordSource& graph) {
  stopRunWithMessage(StopCode::kBadNeighbour,
                     "neighbour number " + std::to_string(value) +
                         " outside 1 to " + std::to_string(atoms) +
                         " in isomer " + std::to_string(isomer),
                     graph.unit(), graph.name());
}

}  // namespace

void GraphReader::readGraphBlock(RecordSource& graph, std::int32_t atoms,
                                 std::int32_t isomer,
                                 AdjacencyMatrix& matrix) {
  ActiveRoutine active("spectra");
  matrix.clear();
  // With no items to fill, this takes the block's leading record and drops its contents.
  readFreeForm(graph);
  for (std::int32_t k = 1; k <= atoms; ++k) {
    readFreeForm(graph, buffer_[0], buffer_[1], buffer_[2], buffer_[3]);
    // Must come before the store, because a neighbour of 0 or atoms + 1 would index outside the
    // matrix.
    requireNeighboursInRange(atoms, isomer, graph);
    // A neighbour named twice just stores 1.0 again, so entries never count multiplicity.
    for (int item = 1; item <= 3; ++item) matrix.at(k, buffer_[item]) = 1.0;
  }
}

void GraphReader::requireNeighboursInRange(std::int32_t atoms,
                                           std::int32_t isomer,
                                           const RecordSource& graph) const {
  // Starts at 1 because item 0, the vertex number, is unused.
  for (int item = 1; item <= 3; ++item) {
    std::int32_t neighbour = buffer_[item];
    if (neighbour < 1 || neighbour > atoms) {
      stopForNeighbour(neighbour, atoms, isomer, graph);
    }
  }
}

}  // namespace kavenor
