// From the neighbours read for one isomer to the plane graph its code is
// computed on: the checks and, where needed, the embedding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "isomer_code/canonical_code.h"
#include "isomer_code/faces.h"
#include "isomer_code/plane_graph.h"

namespace kavenor::exact {

// The scratch of one thread for one isomer after another.
struct IsomerScratch {
  PlaneGraph graph;
  Faces faces;
  CanonicalCoder coder;
  std::vector<std::int32_t> search;
  std::vector<std::uint32_t> code;
};

// What shaping found.
struct Shape {
  ShapeFault fault = ShapeFault::kNone;
  std::string detail;               // for kNotCubic: what is wrong
  bool embedded_by_library = false;  // the order read was not a plane rotation system
};

// Builds scratch.graph and scratch.faces from `neighbours` (three per
// vertex, from 1): checks that the graph is cubic and connected; keeps the
// order read when it traces a plane embedding, else takes the library's;
// then checks 3-connectivity.
Shape shapeIsomer(const std::vector<std::int32_t>& neighbours, IsomerScratch& scratch);

// Builds scratch.graph again for an isomer that shapeIsomer accepted, with
// the order read or (`by_library`) the library's embedding, without the
// checks: enough for a walk from a start found before. False when the
// neighbours are no longer those of a cubic (planar) graph.
bool reshapeIsomer(const std::vector<std::int32_t>& neighbours, bool by_library,
                   IsomerScratch& scratch);

}  // namespace kavenor::exact
