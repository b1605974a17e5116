#include "planar/graph_runs.h"

namespace kavenor::planar {
namespace {

constexpr std::size_t kNotWhole = static_cast<std::size_t>(-1);

// Whether the n lists at `lists` are those of a cubic graph in the 1-byte
// form: three entries other than 0, then the 0. Without branches, as
// nearly every graph is a fullerene.
bool cubicLists(const unsigned char* lists, std::uint32_t n) {
  bool cubic = true;
  for (std::uint32_t v = 0; v < n; ++v, lists += 4) {
    cubic &= (lists[0] != 0) & (lists[1] != 0) & (lists[2] != 0) & (lists[3] == 0);
  }
  return cubic;
}

// The length of the 1-byte graph at `bytes` (size > 0, bytes[0] = n > 0),
// or kNotWhole when `size` bytes do not hold it.
std::size_t oneByteLength(const unsigned char* bytes, std::size_t size) {
  const std::uint32_t n = bytes[0];
  const std::size_t cubic = 1 + 4 * std::size_t{n};
  if (size >= cubic && cubicLists(bytes + 1, n)) return cubic;
  std::uint32_t zeros = 0;
  for (std::size_t at = 1; at < size; ++at) {
    if (bytes[at] == 0 && ++zeros == n) return at + 1;
  }
  return kNotWhole;
}

// The same for the 2-byte graph at `bytes` (bytes[0] = 0); sets `stuck`
// for a vertex count 0.
std::size_t twoByteLength(const unsigned char* bytes, std::size_t size, ByteOrder order,
                          bool& stuck) {
  if (size < 3) return kNotWhole;
  const std::uint32_t n = order == ByteOrder::kBig ? (bytes[1] << 8) | bytes[2]
                                                   : (bytes[2] << 8) | bytes[1];
  if (n == 0) {
    stuck = true;
    return kNotWhole;
  }
  std::uint32_t zeros = 0;
  for (std::size_t at = 3; at + 1 < size; at += 2) {
    if ((bytes[at] | bytes[at + 1]) == 0 && ++zeros == n) return at + 2;
  }
  return kNotWhole;
}

}  // namespace

GraphRun wholeGraphs(std::string_view bytes, ByteOrder order, std::uint64_t most) {
  GraphRun run;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  while (run.end < bytes.size() && run.graphs < most) {
    const unsigned char* graph = data + run.end;
    const std::size_t left = bytes.size() - run.end;
    const std::size_t length =
        graph[0] != 0 ? oneByteLength(graph, left) : twoByteLength(graph, left, order, run.stuck);
    if (length == kNotWhole) break;
    run.end += length;
    ++run.graphs;
  }
  return run;
}

}  // namespace kavenor::planar
