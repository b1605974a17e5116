/*
 * Fills a matrix from one graph block, record by record, through a buffer that outlives the call.
 */
#include "support/matrix_graph_reader.h"

#include "records/free_form_read.h"
#include "spectra/neighbour_range.h"

namespace kavenor {

void MatrixGraphReader::readGraphBlock(RecordSource& graph, std::int32_t atoms,
                                       std::int32_t isomer, AdjacencyMatrix& matrix) {
  matrix.clear();
  readFreeForm(graph);
  for (std::int32_t k = 1; k <= atoms; ++k) {
    readFreeForm(graph, buffer_[0], buffer_[1], buffer_[2], buffer_[3]);
    // Has to precede the writes below, which use these items as column indices; the row comes from
    // k, not from buffer_[0].
    requireNeighboursInRange(buffer_, atoms, isomer, graph);
    for (int item = 1; item <= 3; ++item) matrix.at(k, buffer_[item]) = 1.0;
  }
}

}  // namespace kavenor
