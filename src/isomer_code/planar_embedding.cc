/*
 * Replaces a cubic graph's neighbour order by one that Boost finds to be plane. The darts become
 * an undirected Boost graph, the planarity test fills a list of edges around each vertex, and
 * those lists are written back as the new heads.
 */
#include "isomer_code/planar_embedding.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/boyer_myrvold_planar_test.hpp>
#include <boost/graph/graph_traits.hpp>
#include <boost/property_map/property_map.hpp>
#include <vector>

namespace kavenor::exact {

namespace {

using BoostGraph =
    boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS,
                          boost::property<boost::vertex_index_t, int>,
                          boost::property<boost::edge_index_t, int>>;
using Edge = boost::graph_traits<BoostGraph>::edge_descriptor;
using EmbeddingStorage = std::vector<std::vector<Edge>>;
using Embedding =
    boost::iterator_property_map<EmbeddingStorage::iterator,
                                 boost::property_map<BoostGraph, boost::vertex_index_t>::type>;

BoostGraph toBoost(const PlaneGraph& graph) {
  BoostGraph boost_graph(graph.vertices);
  int index = 0;
  for (std::int32_t d = 0; d < static_cast<std::int32_t>(graph.head.size()); ++d) {
    // Each edge is present as two darts; only the one from the lower vertex adds it. With vertices
    // 0 and 4 joined, 0 < 4 adds the edge and 4 < 0 skips it.
    if (d / 3 < graph.head[d]) {
      auto [edge, added] = boost::add_edge(d / 3, graph.head[d], boost_graph);
      (void)added;
      boost::put(boost::edge_index, boost_graph, edge, index++);
    }
  }
  return boost_graph;
}

}  // namespace

bool embedInPlane(PlaneGraph& graph) {
  BoostGraph boost_graph = toBoost(graph);
  EmbeddingStorage storage(boost::num_vertices(boost_graph));
  // The map writes through an iterator into `storage`, which must therefore have its full size now
  // and not be resized later.
  Embedding embedding(storage.begin(), boost::get(boost::vertex_index, boost_graph));
  if (!boost::boyer_myrvold_planarity_test(boost::boyer_myrvold_params::graph = boost_graph,
                                           boost::boyer_myrvold_params::embedding = embedding)) {
    return false;
  }
  for (std::int32_t v = 0; v < graph.vertices; ++v) {
    if (storage[v].size() != 3) return false;
    for (std::int32_t i = 0; i < 3; ++i) {
      const Edge& edge = storage[v][i];
      const auto source = static_cast<std::int32_t>(boost::source(edge, boost_graph));
      const auto target = static_cast<std::int32_t>(boost::target(edge, boost_graph));
      // An undirected edge may name `v` as either end, so the neighbour is whichever end is not
      // `v`.
      graph.head[3 * v + i] = source == v ? target : source;
    }
  }
  // reverse and face_next hold places in the old order and are stale once the heads move.
  linkReverseDarts(graph);
  return true;
}

}  // namespace kavenor::exact
