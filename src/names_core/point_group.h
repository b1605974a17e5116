// The point group of a fullerene from the automorphisms of its plane graph.
#pragma once

#include <cstdint>
#include <vector>

#include "isomer_code/canonical_code.h"
#include "isomer_code/faces.h"
#include "isomer_code/plane_graph.h"

namespace kavenor::names {

// The 28 point groups a fullerene can have, and kUnknown for a group of
// automorphisms that is none of them (a graph that is no fullerene).
enum class PointGroup {
  kI, kIh, kT, kTd, kTh, kD6, kD6d, kD6h, kD5, kD5d, kD5h, kD3, kD3d, kD3h, kD2, kD2d, kD2h,
  kS6, kS4, kC3, kC3v, kC3h, kC2, kC2v, kC2h, kCs, kCi, kC1, kUnknown,
};

// The usual name ("Ih", "C2v"); "?" for kUnknown.
const char* pointGroupName(PointGroup group);

// What one automorphism is, as a motion of the sphere the graph is drawn on.
struct Motion {
  bool reverses = false;      // turns the orientation round (a reflection or rotoreflection)
  std::int32_t period = 1;    // its order: the least power that is the identity
  bool fixes_a_point = false; // maps a vertex, an edge or a face onto itself
};

// What the group's elements are and the group they make.
struct Symmetry {
  std::int32_t order = 1;      // of the automorphism group
  std::int32_t rotations = 1;  // the automorphisms that keep the orientation
  PointGroup group = PointGroup::kC1;
};

// The group from its elements (the identity among them), told apart by its
// order, its rotations (their count and longest period) and the
// orientation-reversing elements: a reflection is one of period 2 that
// fixes a point, an inversion one of period 2 that fixes none.
Symmetry classify(const std::vector<Motion>& elements);

// Computes the symmetry of an isomer; holds the scratch, one thread at a
// time.
class SymmetryFinder {
 public:
  // The automorphisms of `graph` (with `faces` traced) from `coder` right
  // after its canonicalCode of this graph: one from each start that gives
  // the canonical code, each mapping the walk of the first onto its own.
  Symmetry symmetryOf(const exact::PlaneGraph& graph, const exact::Faces& faces,
                      exact::CanonicalCoder& coder);

 private:
  Motion motionOf(const exact::PlaneGraph& graph, const exact::Faces& faces, bool reverses);
  std::int32_t dartImage(const exact::PlaneGraph& graph, std::int32_t dart) const;

  std::vector<exact::CodeStart> starts_;
  std::vector<std::int32_t> first_order_;
  std::vector<std::int32_t> order_;
  std::vector<std::int32_t> image_;   // the automorphism on vertices
  std::vector<std::uint8_t> seen_;
  std::vector<Motion> elements_;
};

}  // namespace kavenor::names
