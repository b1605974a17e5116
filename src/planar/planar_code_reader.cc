#include "planar/planar_code_reader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "planar/planar_error.h"

namespace kavenor::planar {
namespace {

// Up to this degree the symmetry check looks each bond up in the other
// end's list; a graph with a larger degree is checked through the lists of
// bonds that arrive at each vertex, in time linear in its size.
constexpr std::uint32_t kLookUpDegree = 8;

std::uint32_t largestDegree(const PlanarGraph& graph) {
  std::uint32_t largest = 0;
  for (std::uint32_t v = 1; v <= graph.vertexCount(); ++v) {
    largest = std::max(largest, graph.degree(v));
  }
  return largest;
}

bool lists(const PlanarGraph& graph, std::uint32_t v, std::uint32_t w) {
  for (std::uint32_t u : graph.neighboursOf(v)) {
    if (u == w) return true;
  }
  return false;
}

// The vertex whose list holds position `bond` of graph.neighbours.
std::uint32_t ownerOf(const PlanarGraph& graph, std::size_t bond) {
  const auto after = std::upper_bound(graph.first.begin(), graph.first.end(), bond);
  return static_cast<std::uint32_t>(after - graph.first.begin());
}

// The first position in graph.neighbours (in vertex and list order) of a
// bond v -> w whose end w does not list v, or graph.neighbours.size().
std::size_t firstOneWayByLookUp(const PlanarGraph& graph) {
  for (std::uint32_t v = 1; v <= graph.vertexCount(); ++v) {
    for (std::uint32_t p = graph.first[v - 1]; p < graph.first[v]; ++p) {
      if (!lists(graph, graph.neighbours[p], v)) return p;
    }
  }
  return graph.neighbours.size();
}

// The same through the bonds arriving at each vertex.
std::size_t firstOneWayByArrivals(const PlanarGraph& graph) {
  const std::uint32_t n = graph.vertexCount();
  std::vector<std::uint32_t> start(n + 2, 0);
  for (std::uint32_t w : graph.neighbours) ++start[w + 1];
  for (std::uint32_t w = 1; w <= n + 1; ++w) start[w] += start[w - 1];
  std::vector<std::uint32_t> arrivals(graph.neighbours.size());  // positions of bonds v -> w
  std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
  for (std::size_t p = 0; p < graph.neighbours.size(); ++p) {
    arrivals[fill[graph.neighbours[p]]++] = static_cast<std::uint32_t>(p);
  }
  std::vector<std::uint32_t> listed_by(n + 1, 0);  // u -> w when w lists u, for the w at hand
  std::size_t first_fault = graph.neighbours.size();
  for (std::uint32_t w = 1; w <= n; ++w) {
    for (std::uint32_t u : graph.neighboursOf(w)) listed_by[u] = w;
    for (std::uint32_t k = start[w]; k < start[w + 1]; ++k) {
      const std::uint32_t p = arrivals[k];
      if (listed_by[ownerOf(graph, p)] != w) first_fault = std::min<std::size_t>(first_fault, p);
    }
  }
  return first_fault;
}

}  // namespace

PlanarCodeReader::PlanarCodeReader(ByteSource& source, std::size_t buffer_size)
    : source_(source), buffer_(std::max<std::size_t>(buffer_size, 64)) {}

bool PlanarCodeReader::fill(std::size_t wanted) {
  if (end_ - position_ >= wanted) return true;
  if (position_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + position_, end_ - position_);
    base_ += position_;
    end_ -= position_;
    position_ = 0;
  }
  while (end_ < wanted && !at_end_) {
    const std::size_t got = source_.read(buffer_.data() + end_, buffer_.size() - end_);
    if (got == 0) at_end_ = true;
    end_ += got;
  }
  return end_ >= wanted;
}

void PlanarCodeReader::start() {
  started_ = true;
  fill(kHeaderScanLength);
  if (end_ == 0) fault(0, "empty input: no header and no graph");
  header_ = readHeader(std::string_view(buffer_.data(), end_));
  position_ = header_.length;
}

void PlanarCodeReader::fault(std::uint64_t offset, std::string problem) const {
  throw PlanarError(graphs_ + 1, offset, std::move(problem));
}

void PlanarCodeReader::torn() const {
  fault(base_ + end_, "the input ends inside the graph, which begins at byte " +
                          std::to_string(graph_start_));
}

inline std::uint32_t PlanarCodeReader::entry() {
  if (position_ == end_ && !fill(1)) torn();
  return static_cast<unsigned char>(buffer_[position_++]);
}

inline std::uint32_t PlanarCodeReader::wideEntry() {
  if (end_ - position_ < 2 && !fill(2)) torn();
  const auto first = static_cast<unsigned char>(buffer_[position_]);
  const auto second = static_cast<unsigned char>(buffer_[position_ + 1]);
  position_ += 2;
  return header_.order == ByteOrder::kBig ? (first << 8) | second : (second << 8) | first;
}

void PlanarCodeReader::readLists(PlanarGraph& graph, std::uint32_t n) {
  const std::uint32_t width = wide_ ? 2 : 1;
  marks_.assign(n + 1, 0);
  for (std::uint32_t v = 1; v <= n; ++v) {
    for (;;) {
      const std::uint32_t w = wide_ ? wideEntry() : entry();
      if (w == 0) break;
      const std::uint64_t at = offset() - width;
      if (w > n) {
        fault(at, "vertex " + std::to_string(v) + " lists neighbour " + std::to_string(w) +
                      ", outside 1 to " + std::to_string(n));
      }
      if (w == v) fault(at, "vertex " + std::to_string(v) + " lists itself");
      if (marks_[w] == v) {
        fault(at, "vertex " + std::to_string(v) + " lists neighbour " + std::to_string(w) +
                      " twice");
      }
      marks_[w] = v;
      graph.neighbours.push_back(w);
    }
    graph.first.push_back(static_cast<std::uint32_t>(graph.neighbours.size()));
  }
}

std::uint64_t PlanarCodeReader::entryOffset(const PlanarGraph& graph, std::uint32_t v,
                                            std::uint32_t k) const {
  // Before vertex v's list: n, then each earlier vertex's list and its 0.
  const std::uint64_t index = 1 + std::uint64_t{graph.first[v - 1]} + (v - 1) + k;
  return wide_ ? graph_start_ + 1 + 2 * index : graph_start_ + index;
}

void PlanarCodeReader::checkSymmetric(const PlanarGraph& graph) const {
  const std::size_t bond = largestDegree(graph) <= kLookUpDegree ? firstOneWayByLookUp(graph)
                                                                 : firstOneWayByArrivals(graph);
  if (bond == graph.neighbours.size()) return;
  const std::uint32_t v = ownerOf(graph, bond);
  const std::uint32_t w = graph.neighbours[bond];
  fault(entryOffset(graph, v, static_cast<std::uint32_t>(bond - graph.first[v - 1])),
        "vertex " + std::to_string(v) + " lists neighbour " + std::to_string(w) +
            ", but vertex " + std::to_string(w) + " does not list " + std::to_string(v));
}

bool PlanarCodeReader::next(PlanarGraph& graph) {
  if (!started_) start();
  if (position_ == end_ && !fill(1)) return false;
  graph_start_ = offset();
  graph.clear();
  std::uint32_t n = entry();
  wide_ = n == 0;
  if (wide_) {
    n = wideEntry();
    if (n == 0) fault(graph_start_ + 1, "the vertex count is 0");
  }
  readLists(graph, n);
  checkSymmetric(graph);
  ++graphs_;
  return true;
}

}  // namespace kavenor::planar
