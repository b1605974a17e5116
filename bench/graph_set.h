// The isomers of a graph file held in memory, in the compact form of the
// matrix entries that their graph blocks set to 1.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "spectra/adjacency_matrix.h"

namespace kavenor::bench {

struct GraphSet {
  std::string path;
  std::int32_t atoms = 0;
  std::int32_t isomers = 0;
  // For isomer i (from 0), entries [i * 3 * atoms, (i + 1) * 3 * atoms):
  // the storage indices of the matrix entries set to 1.0.
  std::vector<std::uint32_t> ones;

  // The storage indices of the 1-entries of block `isomer` (from 0).
  std::span<const std::uint32_t> onesOf(std::int32_t isomer) const;

  // Makes `matrix` exactly the matrix that reading block `isomer` (from 0)
  // gives: all zero but for its entries set to 1.0.
  void fillMatrix(std::int32_t isomer, AdjacencyMatrix& matrix) const;
};

// The atom and isomer counts of a graph file.
struct GraphShape {
  std::int32_t atoms = 0;
  std::int32_t isomers = 0;
};

// The atom count is the number of records of the first block (up to the
// first record "0"); the isomer count is the number of whole blocks.
// Streams the file; throws std::runtime_error when it has no such block.
GraphShape shapeOfGraphFile(const std::string& path);

// Reads the graph file at `path`, of the shape above. Throws
// std::runtime_error when the file is not a sequence of such blocks.
GraphSet loadGraphSet(const std::string& path);

}  // namespace kavenor::bench
