// The faces that the rotation system of a cubic graph traces.
#pragma once

#include <cstdint>
#include <vector>

#include "isomer_code/plane_graph.h"

namespace kavenor::exact {

// The faces of a rotation system. A face is traced from a dart u->v by
// going on along the dart of v that follows v->u in the rotation at v.
// `dart_face[d]` is the face of dart d; the darts of face f are
// `face_darts[face_start[f]]` up to `face_start[f + 1]`, in the order traced;
// `face_size[f]` is their count. Lifetime: the scratch of one isomer.
struct Faces {
  std::vector<std::int32_t> dart_face;
  std::vector<std::int32_t> face_darts;
  std::vector<std::int32_t> face_start;
  std::vector<std::int32_t> face_size;
  std::vector<std::int32_t> mark;  // scratch of the checks below

  std::int32_t count() const { return static_cast<std::int32_t>(face_size.size()); }
};

// Traces every face of `graph` (reverse darts and face_next linked) into
// `faces`.
void traceFaces(const PlaneGraph& graph, Faces& faces);

// True when the traced faces satisfy Euler's formula V - E + F = 2, i.e.
// the rotation system of a connected graph is a plane embedding.
bool isSphereEmbedding(const PlaneGraph& graph, const Faces& faces);

// For a connected cubic plane graph: true when it is 3-connected, which for
// a cubic graph is 3-edge-connectivity. A bridge has one face on both sides
// and a 2-edge cut is two faces sharing two edges; neither may occur.
bool isThreeConnected(const PlaneGraph& graph, Faces& faces);

// The face size that the fewest faces have (the smaller size on a tie);
// `counts` is scratch.
std::int32_t rarestFaceSize(const Faces& faces, std::vector<std::int32_t>& counts);

}  // namespace kavenor::exact
