/*
 * Empties a graph for refilling and finds a vertex of unexpected degree.
 */
#include "planar/planar_graph.h"

namespace kavenor::planar {

void PlanarGraph::clear() {
  // One entry must stay: vertexCount() is first.size() - 1, which would wrap at size 0.
  first.resize(1);
  first[0] = 0;
  neighbours.clear();
  smallest_degree = 0;
  largest_degree = 0;
}

std::uint32_t firstVertexNotOfDegree(const PlanarGraph& graph, std::uint32_t degree) {
  for (std::uint32_t v = 1; v <= graph.vertexCount(); ++v) {
    if (graph.degree(v) != degree) return v;
  }
  return 0;
}

}  // namespace kavenor::planar
