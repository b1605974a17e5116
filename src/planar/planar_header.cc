/*
 * Judges from an input's first bytes whether it is planar code and where its graphs start.
 * startOfPlanarCode tries the header first, and only when none is found does it weigh the first
 * byte and list against plain text. Failures are thrown as faults of graph 1, and no state is kept
 * between calls.
 */
#include "planar/planar_header.h"

#include <algorithm>
#include <string>

#include "planar/planar_error.h"

namespace kavenor::planar {
namespace {

constexpr std::string_view kHeaders[] = {">>planar_code<<", ">>planar_code le<<",
                                         ">>planar_code be<<"};

// True when `start` is a header attempt rather than the first graph.
bool looksLikeHeader(std::string_view start) {
  return start.size() >= 3 && start[0] == '>' && start[1] == '>' &&
         static_cast<unsigned char>(start[2]) > 62;
}

// How many first bytes of `start` agree with `header`.
std::size_t agreement(std::string_view start, std::string_view header) {
  const std::size_t most = std::min(start.size(), header.size());
  std::size_t k = 0;
  while (k < most && start[k] == header[k]) ++k;
  return k;
}

}  // namespace

PlanarHeader readHeader(std::string_view start) {
  if (!looksLikeHeader(start)) return {};
  std::size_t longest = 0;
  for (std::string_view header : kHeaders) {
    const std::size_t agreed = agreement(start, header);
    if (agreed == header.size()) {
      // Index 14 follows the space: 'b' or 'l' in the longer headers, but '<' in the plain one,
      // which thus counts as little-endian.
      return {header.size(), header[14] == 'b' ? ByteOrder::kBig : ByteOrder::kLittle};
    }
    longest = std::max(longest, agreed);
  }
  // All of start matched a header's beginning: ">>planar_code l" agrees for its full 15 bytes,
  // while ">>planar_code x" agrees for 14 and is refused below at offset 14.
  if (longest == start.size()) {
    throw PlanarError(1, longest, "the input ends inside the header");
  }
  throw PlanarError(1, longest,
                    "not planar code: the header is none of >>planar_code<<, "
                    ">>planar_code le<< and >>planar_code be<<");
}

bool beginsAsPlanarCode(std::string_view start) {
  if (start.empty()) return false;
  const auto first = static_cast<unsigned char>(start[0]);
  const bool text_byte = first == '\t' || first == '\n' || first == '\r' || (first >= 0x20 && first != 0x7f);
  if (!text_byte) return true;
  // A list without repeats or its own vertex has at most n - 1 entries, so its 0 comes at index n
  // or before: for n = 32, within bytes 1 to 32.
  const std::size_t list_end = std::min<std::size_t>(start.size(), std::size_t{first} + 1);
  return start.substr(1, list_end - 1).find('\0') != std::string_view::npos;
}

PlanarHeader startOfPlanarCode(std::string_view start) {
  if (start.empty()) throw PlanarError(1, 0, "empty input: no header and no graph");
  const PlanarHeader header = readHeader(start);
  if (header.length == 0 && !beginsAsPlanarCode(start)) {
    throw PlanarError(1, 0,
                      "not planar code: it begins as text, as a graph file does (planar code "
                      "begins with >>planar_code<< or with its first graph's vertex count, a "
                      "byte no text begins with or one whose first list ends with a 0 byte)");
  }
  return header;
}

}  // namespace kavenor::planar
