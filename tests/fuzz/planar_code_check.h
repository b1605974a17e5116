// The property that the fuzz target of the planar code reader checks,
// shared with the unit test that replays its seed corpus: on any bytes the
// reader gives graphs that hold what its header promises, ends cleanly or
// with a PlanarError that names the next graph and a byte inside the
// input, and does the same whatever pieces the input arrives in; the
// graphs it gave, written again, read back the same.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "planar/planar_code_reader.h"
#include "planar/planar_error.h"

namespace kavenor::fuzz {

struct PlanarOutcome {
  std::vector<planar::PlanarGraph> graphs;
  std::optional<std::string> fault;  // what() of the PlanarError
  std::uint64_t fault_graph = 0;
  std::uint64_t fault_offset = 0;
  std::uint64_t end_offset = 0;  // the reader's offset after a clean end
};

inline PlanarOutcome readPlanar(std::string_view bytes, std::size_t piece, std::size_t buffer) {
  planar::MemorySource source(bytes, piece);
  planar::PlanarCodeReader reader(source, buffer);
  PlanarOutcome outcome;
  try {
    planar::PlanarGraph graph;
    while (reader.next(graph)) outcome.graphs.push_back(graph);
    outcome.end_offset = reader.offset();
  } catch (const planar::PlanarError& error) {
    outcome.fault = error.what();
    outcome.fault_graph = error.graph();
    outcome.fault_offset = error.offset();
  }
  return outcome;
}

// What is wrong with a graph the reader gave, or an empty text.
inline std::string graphProblem(const planar::PlanarGraph& graph) {
  const std::uint32_t n = graph.vertexCount();
  if (n == 0 || graph.first[0] != 0 || graph.first[n] != graph.neighbours.size()) {
    return "list starts do not cover the lists";
  }
  std::uint32_t smallest = ~std::uint32_t{0}, largest = 0;
  for (std::uint32_t v = 1; v <= n; ++v) {
    if (graph.first[v] < graph.first[v - 1]) return "list starts go down";
    smallest = std::min(smallest, graph.degree(v));
    largest = std::max(largest, graph.degree(v));
    const auto list = graph.neighboursOf(v);
    for (std::size_t k = 0; k < list.size(); ++k) {
      const std::uint32_t w = list[k];
      if (w < 1 || w > n) return "a neighbour out of range was given";
      if (w == v) return "a loop was given";
      if (std::count(list.begin(), list.end(), w) != 1) return "a repeated neighbour was given";
      const auto back = graph.neighboursOf(w);
      if (std::find(back.begin(), back.end(), v) == back.end()) return "a one-way bond was given";
    }
  }
  if (smallest != graph.smallest_degree || largest != graph.largest_degree) {
    return "the smallest or largest degree is wrong";
  }
  return "";
}

// The graphs in planar code again: a header with the byte-order word, and
// each graph in the 1-byte form when its numbers fit a byte.
inline std::string writtenAgain(const std::vector<planar::PlanarGraph>& graphs) {
  std::string bytes = ">>planar_code le<<";
  for (const planar::PlanarGraph& graph : graphs) {
    const bool wide = graph.vertexCount() > 255;
    auto put = [&](std::uint32_t value) {
      bytes += static_cast<char>(value & 0xff);
      if (wide) bytes += static_cast<char>(value >> 8);
    };
    if (wide) bytes += '\0';
    put(graph.vertexCount());
    for (std::uint32_t v = 1; v <= graph.vertexCount(); ++v) {
      for (std::uint32_t w : graph.neighboursOf(v)) put(w);
      put(0);
    }
  }
  return bytes;
}

inline bool sameGraphs(const std::vector<planar::PlanarGraph>& a,
                       const std::vector<planar::PlanarGraph>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (a[k].first != b[k].first || a[k].neighbours != b[k].neighbours) return false;
  }
  return true;
}

inline std::string checkPlanarCode(std::string_view bytes) {
  const PlanarOutcome whole = readPlanar(bytes, 0, 1 << 13);
  const PlanarOutcome pieces = readPlanar(bytes, 1, 64);
  if (!sameGraphs(whole.graphs, pieces.graphs) || whole.fault != pieces.fault) {
    return "the input in pieces read otherwise than whole";
  }
  for (const planar::PlanarGraph& graph : whole.graphs) {
    const std::string problem = graphProblem(graph);
    if (!problem.empty()) return problem;
  }
  if (whole.fault) {
    if (whole.fault_graph != whole.graphs.size() + 1) return "the fault names another graph";
    if (whole.fault_offset > bytes.size()) return "the fault's byte lies beyond the input";
  } else if (whole.end_offset != bytes.size()) {
    return "a clean end before the end of the input";
  }
  const std::string again = writtenAgain(whole.graphs);
  const PlanarOutcome reread = readPlanar(again, 0, 1 << 13);
  if (reread.fault || !sameGraphs(reread.graphs, whole.graphs)) {
    return "the graphs written again read otherwise";
  }
  return "";
}

}  // namespace kavenor::fuzz
