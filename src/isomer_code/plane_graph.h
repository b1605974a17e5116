// A cubic graph given by the neighbours of each vertex in the order of a
// candidate rotation system: the darts of a plane (or not yet plane) graph.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kavenor::exact {

// Dart 3v + i leads from vertex v to head[3v + i]; reverse[3v + i] is the
// dart back from that neighbour to v. Vertices count from 0. The cyclic
// order of the three darts of v is the rotation at v. face_next[d] is the
// dart after d on its face: the one after reverse[d] in the rotation at
// d's head.
struct PlaneGraph {
  std::int32_t vertices = 0;
  std::vector<std::int32_t> head;
  std::vector<std::int32_t> reverse;
  std::vector<std::int32_t> face_next;
};

// Why an isomer cannot be given a canonical code; kNone for one that can.
enum class ShapeFault {
  kNone,
  kNotCubic,            // a neighbour out of range, a loop, a double bond or a one-sided bond
  kNotConnected,
  kNotPlanar,
  kNotThreeConnected,
};

// The reader's words for `fault`, e.g. "not planar".
const char* faultText(ShapeFault fault);

// Builds `graph` from `neighbours` (three per vertex, numbered from 1, in
// the order read). Gives kNotCubic, with what is wrong in `detail`, when a
// neighbour lies outside 1 to the vertex count, names the vertex itself,
// appears twice in one record, or does not list the vertex back.
ShapeFault buildPlaneGraph(const std::vector<std::int32_t>& neighbours, PlaneGraph& graph,
                           std::string& detail);

// True when every vertex can be reached from vertex 0.
bool isConnected(const PlaneGraph& graph, std::vector<std::int32_t>& scratch);

// Sets graph.reverse and graph.face_next from graph.head (heads in range,
// no vertex listing a neighbour twice); -1 in both for a dart whose head
// does not list its tail. True when there is no such dart.
bool linkReverseDarts(PlaneGraph& graph);

}  // namespace kavenor::exact
