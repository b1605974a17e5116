// One cubic graph decoded from its own bytes of planar code, for a graph
// read again by its place in the input: no reader and no header.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "planar/planar_header.h"

namespace kavenor::planar {

// Decodes `bytes`, exactly one graph of planar code in the 1-byte or the
// 2-byte form (entries of the 2-byte form in `order`), into its neighbours:
// three per vertex, numbered from 1, in the order of the code. False when
// the bytes are not exactly one graph whose every vertex lists three
// neighbours, each in 1 ... n (the other checks of PlanarCodeReader are
// left to the caller's shaping of the graph).
bool cubicNeighboursOf(std::string_view bytes, ByteOrder order,
                       std::vector<std::int32_t>& neighbours);

}  // namespace kavenor::planar
