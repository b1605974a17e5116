// A plane embedding for a cubic graph whose neighbour order is not one.
#pragma once

#include "isomer_code/plane_graph.h"

namespace kavenor::exact {

// Reorders the three darts of every vertex of `graph` (simple, cubic,
// reverse darts linked) into the rotation system of a plane embedding that
// Boost.Graph's Boyer-Myrvold planarity test finds, and links the reverse
// darts again. Returns false, leaving `graph` as it was, when the graph is
// not planar. The same graph always gets the same embedding.
bool embedInPlane(PlaneGraph& graph);

}  // namespace kavenor::exact
