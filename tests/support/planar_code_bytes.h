// Planar code written by the tests: graphs given as neighbour lists, in the
// 1-byte or the 2-byte form, for inputs of the planar code reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kavenor::testing {

// Vertex v's neighbours are lists[v - 1], in cyclic order.
using NeighbourLists = std::vector<std::vector<std::uint32_t>>;

enum class PlanarForm { kOneByte, kLittleEndian, kBigEndian };

// One graph in `form`: the entries as they stand, so that a test can write
// numbers out of range, loops or one-way bonds. The 2-byte forms start with
// the 0 byte and write n, every neighbour and every 0 in 16 bits.
inline std::string planarGraph(const NeighbourLists& lists, PlanarForm form = PlanarForm::kOneByte) {
  std::string bytes;
  auto put = [&](std::uint32_t value) {
    if (form == PlanarForm::kOneByte) {
      bytes += static_cast<char>(value);
    } else if (form == PlanarForm::kLittleEndian) {
      bytes += static_cast<char>(value & 0xff);
      bytes += static_cast<char>(value >> 8);
    } else {
      bytes += static_cast<char>(value >> 8);
      bytes += static_cast<char>(value & 0xff);
    }
  };
  if (form != PlanarForm::kOneByte) bytes += '\0';
  put(static_cast<std::uint32_t>(lists.size()));
  for (const std::vector<std::uint32_t>& list : lists) {
    for (std::uint32_t w : list) put(w);
    put(0);
  }
  return bytes;
}

// The tetrahedron, the smallest cubic plane graph (4 vertices, 17 bytes in
// the 1-byte form).
inline NeighbourLists tetrahedron() { return {{2, 3, 4}, {1, 4, 3}, {1, 2, 4}, {1, 3, 2}}; }

// The cube: 8 vertices of degree 3.
inline NeighbourLists cube() {
  return {{2, 4, 5}, {1, 6, 3}, {2, 7, 4}, {3, 8, 1}, {1, 8, 6}, {2, 5, 7}, {3, 6, 8}, {4, 7, 5}};
}

}  // namespace kavenor::testing
