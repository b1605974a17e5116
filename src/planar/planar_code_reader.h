// The streaming decoder of planar code: graph after graph from a byte
// source, each checked, in memory of the order of one graph.
//
// What it reads: the optional header (see planar_header.h; an input
// without one must begin as planar code, beginsAsPlanarCode), then graphs
// one after another up to the end of the input, in the 1-byte form (a byte
// n of 1 to 255, then for each vertex 1 ... n its neighbours' numbers and a
// 0) or the 2-byte form (a 0 byte, then n and every entry as a 16-bit
// number in the header's byte order); each graph may have its own form and
// its own vertex count. An input that holds only a header holds no graph.
//
// What it checks, per graph: n >= 1; every neighbour number in 1 ... n; no
// vertex its own neighbour; no neighbour twice in one list; w in v's list
// exactly when v is in w's. The input must end at a graph boundary and must
// not be empty. Any fault throws PlanarError with the graph's number and
// the byte offset of the entry at fault; the graphs before it were given
// whole. The checks come in this order: while the graph is read, the
// numbers out of range and the loops (and an input that ends inside the
// graph); once it is read, the repeated neighbours, then the one-way
// bonds; within each, the first fault in the order of the bytes. The degree of the vertices is not checked here (see
// firstVertexNotOfDegree in planar_graph.h).
//
// A reader can also be given graphs held in memory, cut from the middle of
// an input at graph boundaries (graph_runs.h): it reads them as the reader
// of the whole input would, with the same faults at the same graph numbers
// and byte offsets; the end of the bytes is the end of the input.
//
// Lifetimes: the reader uses `source` (or the bytes in memory) until it is
// destroyed; the graph that next() fills is the caller's and is
// overwritten by the next call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "planar/byte_source.h"
#include "planar/planar_graph.h"
#include "planar/planar_header.h"

namespace kavenor::planar {

class PlanarCodeReader {
 public:
  // `buffer_size` bytes are read from the source at a time (at least
  // kContentScanLength, so that the start is judged on the same bytes
  // however the source hands them over).
  explicit PlanarCodeReader(ByteSource& source, std::size_t buffer_size = 1 << 20);

  // Reads `graphs`, the bytes of whole graphs (and, at the input's end,
  // what follows the last of them) that begin at byte `offset` of an input
  // whose header is `header`, after `graphs_before` graphs of it.
  PlanarCodeReader(std::string_view graphs, const PlanarHeader& header, std::uint64_t offset,
                   std::uint64_t graphs_before);

  // Puts the next graph into `graph` and returns true, or returns false at
  // the end of the input (after the last graph). Throws PlanarError for
  // input that is not valid planar code and SourceError when the source
  // cannot be read; after a throw the reader is not to be used again.
  bool next(PlanarGraph& graph);

  // Graphs given so far.
  std::uint64_t graphsRead() const { return graphs_; }
  // The byte offset just after the last graph given (or after the header).
  std::uint64_t offset() const { return base_ + position_; }
  // The header, once the first call of next() has read it.
  const PlanarHeader& header() const { return header_; }
  // The byte offset in the input of entry k (0-based; k == degree is the
  // list's closing 0) of vertex v's list in `graph`, the graph that the
  // last call of next() gave: for the caller's own checks' faults.
  std::uint64_t entryOffset(const PlanarGraph& graph, std::uint32_t v, std::uint32_t k) const;

 private:
  bool fill(std::size_t wanted);
  void start();
  std::uint32_t entry();
  std::uint32_t wideEntry();
  [[noreturn]] void torn() const;
  [[noreturn]] void fault(std::uint64_t offset, std::string problem) const;
  bool readCubicInBuffer(PlanarGraph& graph, std::uint32_t n);
  void readLists(PlanarGraph& graph, std::uint32_t n);
  [[noreturn]] void refuseEntry(std::uint32_t v, std::uint32_t w, std::uint32_t n) const;
  void checkRepeats(const PlanarGraph& graph);
  void checkSymmetric(const PlanarGraph& graph) const;

  ByteSource* source_ = nullptr;  // none: the bytes in memory are all there are
  std::vector<char> buffer_;
  const char* data_ = nullptr;  // the bytes held: buffer_'s, or those in memory
  std::size_t position_ = 0;    // next byte to decode in data_
  std::size_t end_ = 0;         // bytes held in data_
  std::uint64_t base_ = 0;      // input offset of data_[0]
  bool at_end_ = false;       // the source has given its last byte
  bool started_ = false;
  PlanarHeader header_;
  std::uint64_t graphs_ = 0;
  // The graph being read: where it starts, its form, and a mark per vertex
  // for the check of repeated neighbours in a graph that is not cubic.
  std::uint64_t graph_start_ = 0;
  bool wide_ = false;
  std::vector<std::uint32_t> marks_;
};

}  // namespace kavenor::planar
