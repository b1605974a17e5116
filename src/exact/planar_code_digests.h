// The one pass over an input in planar code, and the reading again of one
// of its graphs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exact/input_file.h"
#include "isomer_code/isomer_entry.h"

namespace kavenor::exact {

// The start of every planar code input this command reads (the header is
// how it tells planar code from a graph file).
inline constexpr std::string_view kPlanarCodeMark = ">>planar_code";

// Reads `input` once as planar code with its header (`start` holds the
// bytes already read from it), decoding graph after graph in order and
// computing their digests on `threads` threads. Refuses the input naming
// the first graph that is not valid planar code, not cubic, or not a
// 3-connected plane graph.
FileDigests digestPlanarCode(InputFile& input, std::string start, unsigned threads);

// Decodes `block`, the bytes of one graph, read in the 2-byte form's byte
// order of `header`, into its neighbours (three per vertex, from 1).
// False when the bytes are not one cubic graph.
bool planarBlockNeighbours(const std::string& header, std::string_view block,
                           std::vector<std::int32_t>& neighbours);

}  // namespace kavenor::exact
