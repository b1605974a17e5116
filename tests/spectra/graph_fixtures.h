// Small helpers of the spectra tests: graph texts from the test data, the
// matrices read from them, their digit grids and their spectra.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "spectra/adjacency_matrix.h"
#include "spectra/spectrum.h"
#include "support/matrix_graph_reader.h"
#include "records/string_source.h"
#include "support/temp_folder.h"
#include "records/record_source.h"
#include "runtime/file_slots.h"

namespace kavenor::testing {

// The matrix of isomer `isomer` of the reference graph file `name`,
// read block after block by one reference reader as the program reads them.
inline AdjacencyMatrix readIsomer(const std::string& name, std::int32_t atoms,
                                  std::int32_t isomer) {
  StringSource graph(dataText(name), unitOf(Slot::kInput), name);
  MatrixGraphReader reader;
  AdjacencyMatrix matrix(atoms);
  for (std::int32_t i = 1; i <= isomer; ++i) {
    reader.readGraphBlock(graph, atoms, i, matrix);
  }
  return matrix;
}

// The matrix read from one graph block given as text.
inline AdjacencyMatrix readBlockText(const std::string& text,
                                     std::int32_t atoms) {
  StringSource graph(text);
  MatrixGraphReader reader;
  AdjacencyMatrix matrix(atoms);
  reader.readGraphBlock(graph, atoms, 1, matrix);
  return matrix;
}

// Row k of the result is the entries (k, 1) .. (k, n) as digits 0 and 1;
// any other entry shows as '?'.
inline std::vector<std::string> digitRows(const AdjacencyMatrix& matrix) {
  std::vector<std::string> rows;
  for (std::int32_t k = 1; k <= matrix.order(); ++k) {
    std::string row;
    for (std::int32_t m = 1; m <= matrix.order(); ++m) {
      double entry = matrix.at(k, m);
      row += entry == 0.0 ? '0' : entry == 1.0 ? '1' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

// The Spectrum of `matrix` by one solver call; the matrix is overwritten.
inline std::vector<double> spectrumOf(AdjacencyMatrix& matrix) {
  std::vector<double> spectrum(static_cast<std::size_t>(matrix.order()));
  CheckedArray<double> workspace = solverWorkspace(matrix.order());
  computeSpectrum(matrix.data(), matrix.order(), spectrum.data(),
                  workspace.data());
  return spectrum;
}

}  // namespace kavenor::testing
