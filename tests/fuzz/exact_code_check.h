// The property that the fuzz target of the canonical code checks, shared
// with the unit test that replays its seed corpus. The input's bytes grow a
// random 3-connected cubic plane graph from K4 (each step joins two edges
// of one face by a new edge), then draw a renumbering and a neighbour
// order. The code must be the same for the graph, its renumbered copy, its
// mirror image and its copy with shuffled neighbour order (embedded by the
// library), and the walk from the code's start must give the code again.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "isomer_code/canonical_code.h"
#include "isomer_code/code_digest.h"
#include "isomer_code/faces.h"
#include "isomer_code/isomer_shape.h"

namespace kavenor::fuzz {
namespace exact_code {

using Rotation = std::vector<std::array<std::int32_t, 3>>;  // neighbours from 0, in rotation order

// The place of `w` in the rotation at `v`.
inline int placeOf(const Rotation& rotation, std::int32_t v, std::int32_t w) {
  for (int i = 0; i < 3; ++i) {
    if (rotation[v][i] == w) return i;
  }
  std::abort();
}

// The darts of face `face` of `rotation`, each as (tail, head).
inline std::vector<std::pair<std::int32_t, std::int32_t>> faceDarts(const Rotation& rotation,
                                                             std::size_t face) {
  exact::PlaneGraph graph;
  graph.vertices = static_cast<std::int32_t>(rotation.size());
  for (const auto& row : rotation) graph.head.insert(graph.head.end(), row.begin(), row.end());
  exact::linkReverseDarts(graph);
  exact::Faces faces;
  exact::traceFaces(graph, faces);
  const std::int32_t f = static_cast<std::int32_t>(face % faces.count());
  std::vector<std::pair<std::int32_t, std::int32_t>> darts;
  for (std::int32_t k = faces.face_start[f]; k < faces.face_start[f + 1]; ++k) {
    const std::int32_t d = faces.face_darts[k];
    darts.emplace_back(d / 3, graph.head[d]);
  }
  return darts;
}

// Splits the edges of darts a = u1->v1 and b = u2->v2 of one face by new
// vertices x and y and joins x and y across the face.
inline void joinEdges(Rotation& rotation, std::pair<std::int32_t, std::int32_t> a,
               std::pair<std::int32_t, std::int32_t> b) {
  const auto x = static_cast<std::int32_t>(rotation.size());
  const std::int32_t y = x + 1;
  rotation[a.first][placeOf(rotation, a.first, a.second)] = x;
  rotation[a.second][placeOf(rotation, a.second, a.first)] = x;
  rotation[b.first][placeOf(rotation, b.first, b.second)] = y;
  rotation[b.second][placeOf(rotation, b.second, b.first)] = y;
  rotation.push_back({a.first, y, a.second});
  rotation.push_back({x, b.second, b.first});
}

inline Rotation grownGraph(const std::uint8_t* data, std::size_t size) {
  Rotation rotation{{1, 2, 3}, {0, 3, 2}, {0, 1, 3}, {0, 2, 1}};
  for (std::size_t k = 0; k + 3 <= size && rotation.size() < 400; k += 3) {
    const auto darts = faceDarts(rotation, data[k]);
    const std::size_t first = data[k + 1] % darts.size();
    const std::size_t second = (first + 1 + data[k + 2] % (darts.size() - 1)) % darts.size();
    joinEdges(rotation, darts[first], darts[second]);
  }
  return rotation;
}

inline std::vector<std::int32_t> neighboursOf(const Rotation& rotation) {
  std::vector<std::int32_t> neighbours;
  for (const auto& row : rotation) {
    for (std::int32_t w : row) neighbours.push_back(w + 1);
  }
  return neighbours;
}

inline Rotation renumbered(const Rotation& rotation, std::mt19937& random) {
  std::vector<std::int32_t> to(rotation.size());
  std::iota(to.begin(), to.end(), 0);
  std::shuffle(to.begin(), to.end(), random);
  Rotation result(rotation.size());
  for (std::size_t v = 0; v < rotation.size(); ++v) {
    for (int i = 0; i < 3; ++i) result[to[v]][i] = to[rotation[v][i]];
  }
  return result;
}

inline std::string codeProblem(const std::vector<std::int32_t>& neighbours,
                               exact::IsomerScratch& scratch, std::vector<std::uint32_t>& code) {
  const exact::Shape shape = exact::shapeIsomer(neighbours, scratch);
  if (shape.fault != exact::ShapeFault::kNone) {
    return std::string("grown graph refused: ") + exact::faultText(shape.fault) + "\n";
  }
  const exact::CodeStart start = scratch.coder.canonicalCode(scratch.graph, scratch.faces, code);
  std::vector<std::uint32_t> again;
  scratch.coder.codeFrom(scratch.graph, exact::CodeStart::unpacked(start.packed()), again);
  return again == code ? "" : "the walk from the code's start gives another code\n";
}

}  // namespace exact_code

// The check of one input (see above); empty when it holds.
inline std::string checkExactCode(std::string_view bytes) {
  using namespace exact_code;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t size = bytes.size();
  const Rotation rotation = grownGraph(data, size);
  std::seed_seq seed(data, data + size);
  std::mt19937 random(seed);
  exact::IsomerScratch scratch;
  std::vector<std::uint32_t> code;
  if (std::string problem = codeProblem(neighboursOf(rotation), scratch, code); !problem.empty()) {
    return problem;
  }
  Rotation mirror = renumbered(rotation, random);
  for (auto& row : mirror) std::swap(row[1], row[2]);
  Rotation shuffled = renumbered(rotation, random);
  for (auto& row : shuffled) std::shuffle(row.begin(), row.end(), random);
  for (const Rotation& copy : {renumbered(rotation, random), mirror, shuffled}) {
    std::vector<std::uint32_t> other;
    if (std::string problem = codeProblem(neighboursOf(copy), scratch, other); !problem.empty()) {
      return problem;
    }
    if (other != code || exact::digestOf(other) != exact::digestOf(code)) {
      return "a copy of the graph has another code\n";
    }
  }
  return "";
}

}  // namespace kavenor::fuzz

