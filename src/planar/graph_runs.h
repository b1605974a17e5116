// Where the graphs of planar code end, told from their vertex counts and
// the 0 entries that close their lists, without decoding or checking them:
// so that one thread cuts a stream into runs of whole graphs that other
// threads decode (PlanarCodeReader over bytes in memory).
//
// A graph's length is what PlanarCodeReader reads of it: its vertex count
// n, then n lists each closed by a 0 entry, in the form its first byte
// says (a 0 byte: the 2-byte form). For valid planar code the ends found
// are the reader's graph boundaries. For input the reader refuses, every
// graph before the first refused one ends where the reader ends it, and
// the fault lies within the bytes that the run after them is given (the
// reader stops at the first entry at fault, or, for a torn graph, at the
// input's end, which only the last run reaches).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "planar/planar_header.h"

namespace kavenor::planar {

struct GraphRun {
  std::size_t end = 0;       // the byte after the last whole graph
  std::uint64_t graphs = 0;  // whole graphs in [0, end)
  // At `end` begins a graph whose length cannot be told: the 2-byte form
  // with the vertex count 0, which the reader refuses.
  bool stuck = false;
};

// The whole graphs at the start of `bytes`, which begin with a graph (its
// first byte past the header), the 2-byte form's entries in `order`, at
// most `most` of them. Unless `most` were found, the bytes from `end` on
// begin a graph that `bytes` does not hold whole (or the stuck one).
GraphRun wholeGraphs(std::string_view bytes, ByteOrder order,
                     std::uint64_t most = static_cast<std::uint64_t>(-1));

}  // namespace kavenor::planar
