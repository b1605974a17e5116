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

// Whether v lists w; without an early exit, whose branch the varying
// place of w would mispredict.
bool lists(const PlanarGraph& graph, std::uint32_t v, std::uint32_t w) {
  bool found = false;
  for (std::uint32_t u : graph.neighboursOf(v)) found |= u == w;
  return found;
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

// The first position in graph.neighbours (in vertex and list order) of a
// neighbour that its list already held, or graph.neighbours.size(); for a
// graph whose vertices all have degree 3.
std::size_t firstCubicRepeat(const PlanarGraph& graph) {
  const std::uint32_t* list = graph.neighbours.data();
  for (std::size_t p = 0; p < graph.neighbours.size(); p += 3) {
    if ((list[p] == list[p + 1]) | (list[p] == list[p + 2]) | (list[p + 1] == list[p + 2])) {
      return list[p] == list[p + 1] ? p + 1 : p + 2;
    }
  }
  return graph.neighbours.size();
}

// The same for any graph, with a mark for each vertex.
std::size_t firstRepeat(const PlanarGraph& graph, std::vector<std::uint32_t>& marks) {
  marks.assign(std::size_t{graph.vertexCount()} + 1, 0);
  for (std::uint32_t v = 1; v <= graph.vertexCount(); ++v) {
    for (std::uint32_t p = graph.first[v - 1]; p < graph.first[v]; ++p) {
      if (marks[graph.neighbours[p]] == v) return p;
      marks[graph.neighbours[p]] = v;
    }
  }
  return graph.neighbours.size();
}

// Whether every bond of a graph whose vertices all have degree 3 is listed
// from both ends: a check without branches, as most graphs are fullerenes.
bool cubicSymmetric(const PlanarGraph& graph) {
  const std::uint32_t* lists = graph.neighbours.data();
  bool symmetric = true;
  for (std::uint32_t v = 1; v <= graph.vertexCount(); ++v) {
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t* other = lists + 3 * std::size_t{lists[3 * (v - 1) + k] - 1};
      symmetric &= (other[0] == v) | (other[1] == v) | (other[2] == v);
    }
  }
  return symmetric;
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
    : source_(&source), buffer_(std::max<std::size_t>(buffer_size, kContentScanLength)),
      data_(buffer_.data()) {}

PlanarCodeReader::PlanarCodeReader(std::string_view graphs, const PlanarHeader& header,
                                   std::uint64_t offset, std::uint64_t graphs_before)
    : data_(graphs.data()),
      end_(graphs.size()),
      base_(offset),
      at_end_(true),
      started_(true),
      header_(header),
      graphs_(graphs_before) {}

bool PlanarCodeReader::fill(std::size_t wanted) {
  if (end_ - position_ >= wanted) return true;
  if (source_ == nullptr) return false;  // bytes in memory: all there are
  if (position_ > 0) {
    std::memmove(buffer_.data(), data_ + position_, end_ - position_);
    base_ += position_;
    end_ -= position_;
    position_ = 0;
  }
  while (end_ < wanted && !at_end_) {
    const std::size_t got = source_->read(buffer_.data() + end_, buffer_.size() - end_);
    if (got == 0) at_end_ = true;
    end_ += got;
  }
  return end_ >= wanted;
}

void PlanarCodeReader::start() {
  started_ = true;
  fill(kContentScanLength);
  header_ = startOfPlanarCode(std::string_view(data_, end_));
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
  return static_cast<unsigned char>(data_[position_++]);
}

inline std::uint32_t PlanarCodeReader::wideEntry() {
  if (end_ - position_ < 2 && !fill(2)) torn();
  const auto first = static_cast<unsigned char>(data_[position_]);
  const auto second = static_cast<unsigned char>(data_[position_ + 1]);
  position_ += 2;
  return header_.order == ByteOrder::kBig ? (first << 8) | second : (second << 8) | first;
}

void PlanarCodeReader::refuseEntry(std::uint32_t v, std::uint32_t w, std::uint32_t n) const {
  const std::uint64_t at = offset() - (wide_ ? 2 : 1);
  if (w == v) fault(at, "vertex " + std::to_string(v) + " lists itself");
  fault(at, "vertex " + std::to_string(v) + " lists neighbour " + std::to_string(w) +
                ", outside 1 to " + std::to_string(n));
}

bool PlanarCodeReader::readCubicInBuffer(PlanarGraph& graph, std::uint32_t n) {
  if (wide_ || end_ - position_ < 4 * std::size_t{n}) return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data_ + position_);
  graph.first.resize(std::size_t{n} + 1);
  graph.neighbours.resize(3 * std::size_t{n});
  std::uint32_t* list = graph.neighbours.data();
  bool cubic = true;
  for (std::uint32_t v = 1; v <= n; ++v, bytes += 4, list += 3) {
    const std::uint32_t a = bytes[0], b = bytes[1], c = bytes[2];
    // Each of a, b, c in 1 ... n and not v (unsigned: 0 wraps above n), then the 0.
    cubic &= (a - 1 < n) & (b - 1 < n) & (c - 1 < n) & (a != v) & (b != v) & (c != v) &
             (bytes[3] == 0);
    list[0] = a;
    list[1] = b;
    list[2] = c;
    graph.first[v] = 3 * v;
  }
  if (!cubic) return false;
  position_ += 4 * std::size_t{n};
  graph.smallest_degree = 3;
  graph.largest_degree = 3;
  return true;
}

void PlanarCodeReader::readLists(PlanarGraph& graph, std::uint32_t n) {
  if (readCubicInBuffer(graph, n)) return;
  graph.first.resize(std::size_t{n} + 1);
  // The lists' size serves as their room; they are cut to length at the end.
  std::vector<std::uint32_t>& lists = graph.neighbours;
  if (lists.size() < 3 * std::size_t{n}) lists.resize(3 * std::size_t{n});
  std::uint32_t* room = lists.data();
  std::size_t count = 0;
  std::uint32_t smallest = ~std::uint32_t{0};
  std::uint32_t largest = 0;
  std::size_t at = position_;
  const char* bytes = data_;
  std::size_t end = wide_ ? 0 : end_;  // the 2-byte form takes every entry through wideEntry()
  for (std::uint32_t v = 1; v <= n; ++v) {
    for (;;) {
      std::uint32_t w;
      if (at < end) {
        w = static_cast<unsigned char>(bytes[at++]);
      } else {
        position_ = at;
        w = wide_ ? wideEntry() : entry();
        at = position_;
        bytes = data_;
        end = wide_ ? 0 : end_;
      }
      if (w == 0) break;
      if ((w - 1 >= n) | (w == v)) {
        position_ = at;
        refuseEntry(v, w, n);
      }
      if (count == lists.size()) {
        lists.resize(2 * count);
        room = lists.data();
      }
      room[count++] = w;
    }
    graph.first[v] = static_cast<std::uint32_t>(count);
    const std::uint32_t degree = graph.degree(v);
    smallest = std::min(smallest, degree);
    largest = std::max(largest, degree);
  }
  position_ = at;
  lists.resize(count);
  graph.smallest_degree = smallest;
  graph.largest_degree = largest;
}

void PlanarCodeReader::checkRepeats(const PlanarGraph& graph) {
  const std::size_t repeat = graph.regular(3) ? firstCubicRepeat(graph) : firstRepeat(graph, marks_);
  if (repeat == graph.neighbours.size()) return;
  const std::uint32_t v = ownerOf(graph, repeat);
  fault(entryOffset(graph, v, static_cast<std::uint32_t>(repeat - graph.first[v - 1])),
        "vertex " + std::to_string(v) + " lists neighbour " +
            std::to_string(graph.neighbours[repeat]) + " twice");
}

std::uint64_t PlanarCodeReader::entryOffset(const PlanarGraph& graph, std::uint32_t v,
                                            std::uint32_t k) const {
  // Before vertex v's list: n, then each earlier vertex's list and its 0.
  const std::uint64_t index = 1 + std::uint64_t{graph.first[v - 1]} + (v - 1) + k;
  return wide_ ? graph_start_ + 1 + 2 * index : graph_start_ + index;
}

void PlanarCodeReader::checkSymmetric(const PlanarGraph& graph) const {
  if (graph.regular(3) && cubicSymmetric(graph)) return;
  const std::size_t bond = graph.largest_degree <= kLookUpDegree ? firstOneWayByLookUp(graph)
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
  checkRepeats(graph);
  checkSymmetric(graph);
  ++graphs_;
  return true;
}

}  // namespace kavenor::planar
