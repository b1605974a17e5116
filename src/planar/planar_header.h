// The optional header at the start of planar code: `>>planar_code<<`,
// `>>planar_code le<<` or `>>planar_code be<<`, with no line end after it.
#pragma once

#include <cstddef>
#include <string_view>

namespace kavenor::planar {

// The order of the two bytes of each entry in the 2-byte form.
enum class ByteOrder { kLittle, kBig };

struct PlanarHeader {
  std::size_t length = 0;                // bytes of the header, 0 when there is none
  ByteOrder order = ByteOrder::kLittle;  // `be` gives big-endian, anything else little
};

// Enough bytes for readHeader to decide: the longest header.
inline constexpr std::size_t kHeaderScanLength = 18;

// Reads the header from `start`, the first bytes of the input (at least
// kHeaderScanLength of them, or the whole input when it is shorter).
// Input that starts with `>>` and then a byte above 62 cannot be a graph
// (the first graph would have 62 vertices and vertex 1 a neighbour above
// 62), so it is taken as a header and must be one of the three exactly;
// anything else has no header, and the graphs start at byte 0. Without a
// byte-order word the 2-byte form is taken as little-endian, the order of
// the machines that such writers run on. Throws PlanarError (graph 1, at
// the first byte that no header has) for a header that is none of the
// three, or that the input ends inside.
PlanarHeader readHeader(std::string_view start);

// Enough bytes for beginsAsPlanarCode to decide: the first list of a graph
// of up to 255 vertices in the 1-byte form.
inline constexpr std::size_t kContentScanLength = 256;

// Whether `start`, the first bytes of an input without a header (at least
// kContentScanLength of them, or the whole input when it is shorter), is
// planar code rather than text, such as a graph file: its first byte,
// the first graph's vertex count n or the 0 of the 2-byte form, is a byte
// that no text begins with (a control byte other than a tab or a line
// end), or a 0 ends the first vertex's list within the first n + 1 bytes
// (text holds no 0 byte). True for every input that begins with a whole
// first list, as planar code does, whatever its vertex count.
bool beginsAsPlanarCode(std::string_view start);

// The start of an input of planar code judged from `start`, its first
// bytes (at least kContentScanLength of them, or the whole input when it
// is shorter): its header (readHeader), or none when the input begins as
// planar code (beginsAsPlanarCode). Throws PlanarError (graph 1, byte 0)
// for an empty input or one that begins as text, and as readHeader does.
PlanarHeader startOfPlanarCode(std::string_view start);

}  // namespace kavenor::planar
