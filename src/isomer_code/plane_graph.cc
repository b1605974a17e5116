#include "isomer_code/plane_graph.h"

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

std::string vertexText(std::int32_t v) { return "vertex " + std::to_string(v + 1); }


}  // namespace

bool linkReverseDarts(PlaneGraph& graph) {
  graph.reverse.resize(graph.head.size());
  graph.face_next.resize(graph.head.size());
  const std::int32_t* head = graph.head.data();
  std::int32_t* reverse = graph.reverse.data();
  std::int32_t* face_next = graph.face_next.data();
  const auto darts = static_cast<std::int32_t>(graph.head.size());
  // The place of the tail among the head's three neighbours, by arithmetic
  // on the three comparisons (a branch on them would be mispredicted one
  // time in two); the darts whose head does not list the tail are marked
  // after, in a second pass only when there are any.
  int missing = 0;
  for (std::int32_t d = 0, v = 0; d < darts; d += 3, ++v) {
    for (std::int32_t i = 0; i < 3; ++i) {
      const std::int32_t w = head[d + i];
      const std::int32_t* back = head + 3 * w;
      const int at0 = back[0] == v;
      const int at1 = back[1] == v;
      const int at2 = back[2] == v;
      reverse[d + i] = 3 * w + at1 + 2 * at2;
      face_next[d + i] = 3 * w + (at0 + 2 * at1);  // the place after: 0 -> 1, 1 -> 2, 2 -> 0
      missing |= (at0 | at1 | at2) ^ 1;
    }
  }
  if (missing == 0) return true;
  for (std::int32_t d = 0, v = 0; d < darts; d += 3, ++v) {
    for (std::int32_t i = 0; i < 3; ++i) {
      const std::int32_t* back = head + 3 * head[d + i];
      if (back[0] != v && back[1] != v && back[2] != v) reverse[d + i] = face_next[d + i] = -1;
    }
  }
  return false;
}

namespace {

// The checks of buildPlaneGraph one by one, for the words of the first
// fault, once the quick pass has found one. `head` holds the neighbours
// less one, as far as they are in range.
ShapeFault firstFault(const std::vector<std::int32_t>& neighbours, PlaneGraph& graph,
                      std::string& detail) {
  const auto n = static_cast<std::int32_t>(neighbours.size() / 3);
  for (std::int32_t d = 0; d < 3 * n; ++d) {
    const std::int32_t w = neighbours[d];
    if (w < 1 || w > n) {
      detail = vertexText(d / 3) + " has neighbour " + std::to_string(w) + ", outside 1 to " +
               std::to_string(n);
      return ShapeFault::kNotCubic;
    }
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

}  // namespace

ShapeFault buildPlaneGraph(const std::vector<std::int32_t>& neighbours, PlaneGraph& graph,
                           std::string& detail) {
  const auto n = static_cast<std::int32_t>(neighbours.size() / 3);
  graph.vertices = n;
  graph.head.resize(neighbours.size());
  std::int32_t* head = graph.head.data();
  const std::int32_t* from = neighbours.data();
  // One quick pass that only notes whether anything is wrong.
  bool wrong = false;
  for (std::int32_t d = 0; d < 3 * n; ++d) {
    const std::int32_t w = from[d] - 1;
    wrong |= static_cast<std::uint32_t>(w) >= static_cast<std::uint32_t>(n);
    head[d] = wrong ? 0 : w;
  }
  if (!wrong) {
    for (std::int32_t v = 0; v < n; ++v) {
      const std::int32_t* h = head + 3 * v;
      wrong |= (h[0] == v) | (h[1] == v) | (h[2] == v) | (h[0] == h[1]) | (h[1] == h[2]) |
               (h[0] == h[2]);
    }
  }
  if (!wrong && linkReverseDarts(graph)) return ShapeFault::kNone;
  for (std::int32_t d = 0; d < 3 * n; ++d) {
    const std::int32_t w = from[d] - 1;
    head[d] = w >= 0 && w < n ? w : 0;
  }
  return firstFault(neighbours, graph, detail);
}

bool isConnected(const PlaneGraph& graph, std::vector<std::int32_t>& scratch) {
  const std::int32_t n = graph.vertices;
  if (n == 0) return true;
  scratch.assign(static_cast<std::size_t>(n) + n + 1, 0);
  std::int32_t* seen = scratch.data();
  std::int32_t* queue = scratch.data() + n;
  std::int32_t length = 1;
  queue[0] = 0;
  seen[0] = 1;
  const std::int32_t* head = graph.head.data();
  // Each neighbour is put at the queue's end and kept there only when it is
  // new (no branch on it); the queue has room, as no vertex is kept twice.
  for (std::int32_t k = 0; k < length; ++k) {
    for (std::int32_t i = 0; i < 3; ++i) {
      const std::int32_t w = head[3 * queue[k] + i];
      queue[length] = w;
      length += seen[w] ^ 1;
      seen[w] = 1;
    }
  }
  return length == n;
}

}  // namespace kavenor::exact
