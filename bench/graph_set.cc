/*
 * Turns a graph file into a compact in-memory list of matrix positions, from which a full
 * adjacency matrix can be refilled on demand. Loading passes over the file twice: shapeOfGraphFile
 * counts lines to get the shape, then loadGraphSet parses each block into one reused matrix and
 * collects its nonzero entries. Each isomer contributes exactly 3 * atoms entries, so a block is
 * found by multiplication alone.
 */
#include "graph_set.h"

#include <fstream>
#include <stdexcept>

#include "open_file.h"
#include "records/descriptor_source.h"
#include "records/record_source.h"
#include "records/run_stop.h"
#include "runtime/file_slots.h"
#include "support/matrix_graph_reader.h"

namespace kavenor::bench {
namespace {

// Accepts " 0\r" but not "10" or "0 0": the sole character outside blanks, tabs and carriage
// returns must be 0.
bool isSeparator(const std::string& line) {
  std::size_t first = line.find_first_not_of(" \t\r");
  return first != std::string::npos && line[first] == '0' &&
         line.find_first_not_of(" \t\r", first + 1) == std::string::npos;
}

}  // namespace

GraphShape shapeOfGraphFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read the graph file " + path);
  std::string line;
  std::getline(in, line);  // the header
  std::int64_t lines = 0;
  std::int64_t first_separator = -1;
  while (std::getline(in, line)) {
    if (first_separator < 0 && isSeparator(line)) first_separator = lines;
    ++lines;
  }
  // Also catches a file without any separator, where the value is still -1.
  if (first_separator < 7) {
    throw std::runtime_error(path + ": no block of at least 7 atoms ending in a record 0");
  }
  // With 60 atoms and 3 blocks, 183 lines follow the header, or 182 without the last separator;
  // 184 / 61 and 183 / 61 both give 3.
  GraphShape shape;
  shape.atoms = static_cast<std::int32_t>(first_separator);
  // Every block is its records and a separator; the last may lack it.
  shape.isomers = static_cast<std::int32_t>((lines + 1) / (shape.atoms + 1));
  return shape;
}

std::span<const std::uint32_t> GraphSet::onesOf(std::int32_t isomer) const {
  // For 60 atoms, isomer 2 starts at 360 and spans 180 entries; the view is valid only while ones
  // is unchanged.
  const std::size_t per_isomer = 3 * static_cast<std::size_t>(atoms);
  return {ones.data() + static_cast<std::size_t>(isomer) * per_isomer, per_isomer};
}

void GraphSet::fillMatrix(std::int32_t isomer, AdjacencyMatrix& matrix) const {
  fillFromOnes(matrix, onesOf(isomer));
}

GraphSet loadGraphSet(const std::string& path) {
  const GraphShape shape = shapeOfGraphFile(path);
  GraphSet set;
  set.path = path;
  set.atoms = shape.atoms;
  set.isomers = shape.isomers;
  set.ones.reserve(static_cast<std::size_t>(shape.isomers) * 3 * shape.atoms);

  OpenFile file(path, O_RDONLY);
  DescriptorSource source(file.fd(), unitOf(Slot::kInput), path);
  MatrixGraphReader reader;
  AdjacencyMatrix matrix(shape.atoms);
  const std::uint32_t entries = static_cast<std::uint32_t>(shape.atoms) * shape.atoms;
  try {
    for (std::int32_t i = 1; i <= shape.isomers; ++i) {
      reader.readGraphBlock(source, shape.atoms, i, matrix);
      std::size_t before = set.ones.size();
      for (std::uint32_t e = 0; e < entries; ++e) {
        if (matrix.data()[e] != 0.0) set.ones.push_back(e);
      }
      // A block whose records repeat a neighbour sets fewer entries; such
      // files are not what the benchmarks measure.
      if (set.ones.size() - before != 3 * static_cast<std::size_t>(shape.atoms)) {
        throw std::runtime_error(path + ": isomer " + std::to_string(i) +
                                 " does not set three entries per atom");
      }
    }
  } catch (const RunStop& stop) {
    throw std::runtime_error(path + ": " + stop.message());
  }
  return set;
}

}  // namespace kavenor::bench
