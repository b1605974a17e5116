// The graph-file layout of one isomer, as the tool reads it: for each
// vertex k = 1 ... n the record "%3d %3d %3d %3d" of k and its neighbours
// in cyclic order (fields widen for numbers of four or more digits), LF
// after each, then the line "0". The file starts with kGraphFileHeader.
#pragma once

#include <cstddef>
#include <string_view>

#include "planar/planar_graph.h"

namespace kavenor {

inline constexpr std::string_view kGraphFileHeader = ">>writegraph0d planar<<\n";

// The most bytes that writeIsomerText writes for `graph`.
std::size_t isomerTextBound(const planar::PlanarGraph& graph);

// Writes the isomer's records and its "0" line at `into`, which has room
// for isomerTextBound(graph) bytes, and returns the end of what it wrote.
// Any degree is written as it stands (one field per neighbour); callers
// that feed the tool check the degree first.
char* writeIsomerText(const planar::PlanarGraph& graph, char* into);

}  // namespace kavenor
