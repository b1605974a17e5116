/*
 * Builds a cubic graph from neighbour lists numbered from 1 and tests whether it is connected.
 * Each vertex v owns the darts 3v to 3v + 2, numbered from 0, and every dart is linked to the one
 * running back along the same edge. The building checks range, loops and repeats before linking,
 * since the linking relies on them, and then refuses any edge listed from one end only.
 * Connectivity is a separate call on the built graph.
 */
#include "exact/plane_graph.h"

namespace kavenor::exact {

const char* faultText(ShapeFault fault) {
  switch (fault) {
    case ShapeFault::kNone: return "a 3-connected cubic plane graph";
    case ShapeFault::kNotCubic: return "not a cubic graph";
    case ShapeFault::kNotConnected: return "not connected";
    case ShapeFault::kNotPlanar: return "not planar";
    case ShapeFault::kNotThreeConnected: return "not 3-connected";
  }
  return "";
}

namespace {

// Back to numbering from 1, as in the input.
std::string vertexText(std::int32_t v) { return "vertex " + std::to_string(v + 1); }


}  // namespace

// Needs three heads per vertex, each in range, as they are used as indices unchecked.
void linkReverseDarts(PlaneGraph& graph) {
  graph.reverse.resize(graph.head.size());
  const std::int32_t* head = graph.head.data();
  std::int32_t* reverse = graph.reverse.data();
  const auto darts = static_cast<std::int32_t>(graph.head.size());
  // The place of the tail among the head's three neighbours, found without
  // a branch: -1 when the head does not list it.
  for (std::int32_t d = 0, v = 0; d < darts; d += 3, ++v) {
    for (std::int32_t i = 0; i < 3; ++i) {
      const std::int32_t w = head[d + i];
      const std::int32_t* back = head + 3 * w;
      // Place 1 gives 1 and place 2 gives 2; place 0 also gives 0, which is why found tests
      // back[0] itself. For w = 5 listing v last, the reverse is 15 + 2 = 17. A vertex listed at
      // both 1 and 2 would give 3, a dart of the next vertex, so repeats must be ruled out
      // beforehand.
      const std::int32_t place = (back[1] == v) | ((back[2] == v) << 1);
      const bool found = back[0] == v || place != 0;
      reverse[d + i] = found ? 3 * w + place : -1;
    }
  }
}

// Expects three entries per vertex. Sets detail only on a fault, and an empty list gives a graph
// of no vertices.
ShapeFault buildPlaneGraph(const std::vector<std::int32_t>& neighbours, PlaneGraph& graph,
                           std::string& detail) {
  const auto n = static_cast<std::int32_t>(neighbours.size() / 3);
  graph.vertices = n;
  graph.head.resize(neighbours.size());
  for (std::int32_t d = 0; d < 3 * n; ++d) {
    const std::int32_t w = neighbours[d];
    if (w < 1 || w > n) {
      detail = vertexText(d / 3) + " has neighbour " + std::to_string(w) + ", outside 1 to " +
               std::to_string(n);
      return ShapeFault::kNotCubic;
    }
    graph.head[d] = w - 1;
  }
  for (std::int32_t v = 0; v < n; ++v) {
    const std::int32_t* h = &graph.head[3 * v];
    if (h[0] == v || h[1] == v || h[2] == v) {
      detail = vertexText(v) + " is its own neighbour";
      return ShapeFault::kNotCubic;
    }
    if (h[0] == h[1] || h[1] == h[2] || h[0] == h[2]) {
      detail = vertexText(v) + " names a neighbour twice";
      return ShapeFault::kNotCubic;
    }
  }
  linkReverseDarts(graph);
  for (std::int32_t d = 0; d < 3 * n; ++d) {
    if (graph.reverse[d] < 0) {
      detail = vertexText(graph.head[d]) + " does not list " + vertexText(d / 3) +
               " back as a neighbour";
      return ShapeFault::kNotCubic;
    }
  }
  return ShapeFault::kNone;
}

bool isConnected(const PlaneGraph& graph, std::vector<std::int32_t>& scratch) {
  const std::int32_t n = graph.vertices;
  if (n == 0) return true;
  // The first n entries mark the vertices seen, the next n are the queue. A vertex is marked as it
  // is queued, so it enters once and n places are enough.
  scratch.assign(static_cast<std::size_t>(n) + n, 0);
  std::int32_t* seen = scratch.data();
  std::int32_t* queue = scratch.data() + n;
  std::int32_t length = 1;
  queue[0] = 0;
  seen[0] = 1;
  for (std::int32_t k = 0; k < length; ++k) {
    for (std::int32_t i = 0; i < 3; ++i) {
      const std::int32_t w = graph.head[3 * queue[k] + i];
      if (!seen[w]) {
        seen[w] = 1;
        queue[length++] = w;
      }
    }
  }
  return length == n;
}

}  // namespace kavenor::exact
