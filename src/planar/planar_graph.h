// One graph of planar code: its vertex count and each vertex's neighbours
// in the cyclic (clockwise) order of the plane embedding.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kavenor::planar {

// Vertices are numbered 1 ... vertexCount(), as in the code. The neighbours
// of all vertices lie one list after another in `neighbours`; vertex v's
// list is neighbours[first[v - 1]] up to (not including)
// neighbours[first[v]]. A graph that PlanarCodeReader gave has every
// neighbour number in 1 ... n, no vertex its own neighbour, no neighbour
// twice in one list, and w in v's list exactly when v is in w's. The
// vectors keep their capacity when the reader refills them with the next
// graph.
struct PlanarGraph {
  std::vector<std::uint32_t> first{0};   // n + 1 list starts, first[0] == 0
  std::vector<std::uint32_t> neighbours;
  // The smallest and the largest degree of a vertex (0 for no vertex).
  std::uint32_t smallest_degree = 0;
  std::uint32_t largest_degree = 0;

  std::uint32_t vertexCount() const { return static_cast<std::uint32_t>(first.size() - 1); }
  std::uint32_t degree(std::uint32_t v) const { return first[v] - first[v - 1]; }
  std::span<const std::uint32_t> neighboursOf(std::uint32_t v) const {
    return {neighbours.data() + first[v - 1], degree(v)};
  }
  std::uint64_t edgeCount() const { return neighbours.size() / 2; }
  // Every vertex has degree `degree`.
  bool regular(std::uint32_t degree) const {
    return smallest_degree == degree && largest_degree == degree;
  }

  // Empties the graph, keeping the capacity.
  void clear();
};

// The first vertex whose degree is not `degree`, or 0 when every vertex
// has that degree (graph.regular(degree) tells the same at once).
std::uint32_t firstVertexNotOfDegree(const PlanarGraph& graph, std::uint32_t degree);

}  // namespace kavenor::planar
