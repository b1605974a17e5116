// The planar code reader on the generators' files and on a table of broken
// inputs: what it gives, what it refuses, and where it says the fault is.
#include "planar/planar_code_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "planar/planar_error.h"
#include "support/planar_code_bytes.h"
#include "support/temp_folder.h"

namespace kavenor::planar {
namespace {

using testing::cube;
using testing::dataText;
using testing::NeighbourLists;
using testing::planarGraph;
using testing::PlanarForm;
using testing::tetrahedron;

// Copies each list out of the graph, since readAll hands the same PlanarGraph to the reader again
// for the next graph. Vertices count from 1 and the result from 0, so vertex v lands in lists[v -
// 1].
NeighbourLists listsOf(const PlanarGraph& graph) {
  NeighbourLists lists;
  for (std::uint32_t v = 1; v <= graph.vertexCount(); ++v) {
    const auto list = graph.neighboursOf(v);
    lists.emplace_back(list.begin(), list.end());
  }
  return lists;
}

// Every graph of `bytes`, read in pieces of `piece` bytes (0: as much as
// fits) through a buffer of `buffer` bytes.
std::vector<NeighbourLists> readAll(const std::string& bytes, std::size_t piece = 0,
                                    std::size_t buffer = 1 << 20) {
  // A nonzero `piece` makes graphs arrive split across reads; the callers below vary it together
  // with the buffer size and expect equal results.
  MemorySource source(bytes, piece);
  PlanarCodeReader reader(source, buffer);
  std::vector<NeighbourLists> graphs;
  PlanarGraph graph;
  while (reader.next(graph)) graphs.push_back(listsOf(graph));
  // These two checks run in each test that calls readAll: once next() returns false, the reader
  // must have counted the graphs it gave, and its offset must stand at the end of the input,
  // header included, so that no trailing bytes go unread.
  EXPECT_EQ(reader.graphsRead(), graphs.size());
  EXPECT_EQ(reader.offset(), bytes.size());
  return graphs;
}

std::string planarFile(const std::string& name) { return dataText("tests/data/planar/" + name); }

TEST(PlanarCodeReader, ReadsEveryShippedFileWithItsIsomerCountAllCubic) {
  // For a cubic graph on n vertices the one-byte form takes 1 + 4n bytes, n itself and then three
  // neighbours and a closing 0 for each vertex: 81 for C20 and 241 for C60. The 2-byte form takes
  // 1 + 2(1 + 4n), which is 323 for C40.
  const struct {
    const char* file;
    std::uint32_t atoms;
    std::size_t isomers;
  } files[] = {{"C20.pc", 20, 1},   {"C24.pc", 24, 1},
               {"C28.pc", 28, 2},   {"C30.pc", 30, 3},
               {"C36.pc", 36, 15},  {"C40.pc", 40, 40},
               {"C40.other-generator.pc", 40, 40},   {"C40.twobyte-le.pc", 40, 40},
               {"C40.twobyte-be.pc", 40, 40}, {"C50.pc", 50, 271},
               {"C60.pc", 60, 1812}};
  for (const auto& file : files) {
    SCOPED_TRACE(file.file);
    const std::vector<NeighbourLists> graphs = readAll(planarFile(file.file));
    // Fatal, so a wrong graph count ends the test at once instead of adding a failure for each
    // graph.
    ASSERT_EQ(graphs.size(), file.isomers);
    for (const NeighbourLists& graph : graphs) {
      ASSERT_EQ(graph.size(), file.atoms);
      for (const auto& list : graph) ASSERT_EQ(list.size(), 3u);
    }
  }
}

TEST(PlanarCodeReader, GivesTheDodecahedronInTheGeneratorsOwnNumbering) {
  // The first records of the graph file converted from it: "  1   2   3   4" ...
  const std::vector<NeighbourLists> graphs = readAll(planarFile("C20.pc"));
  // Must be fatal: the lines below index graphs[0], which would be out of bounds if nothing was
  // read.
  ASSERT_EQ(graphs.size(), 1u);
  EXPECT_EQ(graphs[0][0], (std::vector<std::uint32_t>{2, 3, 4}));
  EXPECT_EQ(graphs[0][1], (std::vector<std::uint32_t>{1, 5, 6}));
  // Index 19 is vertex 20. Its list 17, 19, 18 is not ascending, so the reader has to keep the
  // order of the bytes; sorting the neighbours would fail here.
  EXPECT_EQ(graphs[0][19], (std::vector<std::uint32_t>{17, 19, 18}));
}

// Whole nested lists are compared, so the three files must agree in the order of graphs, the
// numbering of vertices and the order within each list, not just in their counts.
TEST(PlanarCodeReader, TheTwoByteFormsInBothOrdersGiveTheOneByteGraphs) {
  const std::vector<NeighbourLists> one_byte = readAll(planarFile("C40.pc"));
  EXPECT_EQ(readAll(planarFile("C40.twobyte-le.pc")), one_byte);
  EXPECT_EQ(readAll(planarFile("C40.twobyte-be.pc")), one_byte);
}

TEST(PlanarCodeReader, InputInPiecesOrThroughASmallBufferGivesTheSameGraphs) {
  for (const char* file : {"C60.pc", "C40.twobyte-be.pc"}) {
    SCOPED_TRACE(file);
    const std::string bytes = planarFile(file);
    const std::vector<NeighbourLists> whole = readAll(bytes);
    // With one byte per read, the two halves of each 2-byte entry in the big-endian file arrive
    // separately and have to be joined across reads.
    EXPECT_EQ(readAll(bytes, 1), whole);
    // A C60 graph is 241 bytes and a 2-byte C40 graph 323, so neither fits in a 64-byte buffer; a
    // graph must be decoded over several refills. Pieces of 7 bytes also make the cuts fall at
    // shifting places within the entries.
    EXPECT_EQ(readAll(bytes, 7, 64), whole);
    EXPECT_EQ(readAll(bytes, 0, 64), whole);
  }
}

TEST(PlanarCodeReader, EveryHeaderAndNoneMixedFormsAndVertexCounts) {
  // Each graph states its own form: a leading 0 byte announces 2-byte entries, anything else is a
  // one-byte vertex count. The sizes 4, 8, 4 also make the reused PlanarGraph grow and then
  // shrink, so vertices left over from the cube would show up in the third graph.
  const std::string graphs_le = planarGraph(tetrahedron()) +
                                planarGraph(cube(), PlanarForm::kLittleEndian) +
                                planarGraph(tetrahedron(), PlanarForm::kLittleEndian);
  const std::string graphs_be = planarGraph(tetrahedron()) +
                                planarGraph(cube(), PlanarForm::kBigEndian) +
                                planarGraph(tetrahedron(), PlanarForm::kBigEndian);
  const std::vector<NeighbourLists> expected = {tetrahedron(), cube(), tetrahedron()};
  // Little-endian is what the reader assumes both without a header and with the header that names
  // no order; big-endian input needs the `be` header.
  EXPECT_EQ(readAll(graphs_le), expected);
  EXPECT_EQ(readAll(">>planar_code<<" + graphs_le), expected);
  EXPECT_EQ(readAll(">>planar_code le<<" + graphs_le), expected);
  EXPECT_EQ(readAll(">>planar_code be<<" + graphs_be), expected);
}

TEST(PlanarCodeReader, AHeaderAloneHoldsNoGraph) {
  // The offset check inside readAll matters here too: the header's bytes must have been consumed
  // although no graph follows.
  for (const char* header : {">>planar_code<<", ">>planar_code le<<", ">>planar_code be<<"}) {
    EXPECT_TRUE(readAll(header).empty()) << header;
  }
}

// Byte 62 is the character '>', so the input starts with the same two bytes as a header. The third
// byte is 2, vertex 1's other neighbour, where a header has 'p'; the reader has to look past ">>"
// before it decides.
TEST(PlanarCodeReader, AGraphOfSixtyTwoVerticesIsNotTakenForAHeader) {
  // ">>" can begin a graph: 62 vertices, vertex 1's first neighbour 62.
  NeighbourLists ring(62);
  for (std::uint32_t v = 1; v <= 62; ++v) ring[v - 1] = {v == 1 ? 62 : v - 1, v == 62 ? 1 : v + 1};
  ring[0] = {62, 2};
  EXPECT_EQ(readAll(planarGraph(ring)), std::vector<NeighbourLists>{ring});
}

TEST(PlanarCodeReader, AVertexOfLargeDegreeIsCheckedThroughTheArrivingBonds) {
  // A wheel of 12 spokes: the hub has degree 12.
  NeighbourLists wheel(13);
  // The hub is vertex 1 and the rim is vertices 2 to 13. Each rim vertex lists the hub, the next
  // rim vertex and the one before, wrapping at the ends: vertex 2 gets {1, 3, 13} and vertex 13
  // gets {1, 2, 12}.
  for (std::uint32_t k = 1; k <= 12; ++k) {
    wheel[0].push_back(k + 1);
    const std::uint32_t v = k + 1;
    wheel[v - 1] = {1, k == 12 ? 2 : v + 1, k == 1 ? 13 : v - 1};
  }
  EXPECT_EQ(readAll(planarGraph(wheel)), std::vector<NeighbourLists>{wheel});
  NeighbourLists one_way = wheel;
  // Both changed vertices keep degree 3, so comparing degrees cannot reveal the damage; the bonds
  // themselves must be matched. Several bonds are now one-way, such as 8 to 7 and 10 to 8, but 7
  // to 10 is the first in byte order and is the one to be reported.
  one_way[6][1] = 10;  // vertex 7 lists 10 in place of 8; 10 does not list 7
  one_way[9][2] = 8;   // and vertex 10 lists 8 in place of 9: still degree 3 each
  try {
    const std::string bytes = planarGraph(one_way);
    MemorySource from(bytes);
    PlanarCodeReader reader(from);
    PlanarGraph graph;
    reader.next(graph);
    FAIL() << "a one-way bond was taken";
  } catch (const PlanarError& error) {
    EXPECT_EQ(error.graph(), 1u);
    // n, the hub's 12 and its 0, vertices 2 to 6 with 4 entries each, then 7's second entry.
    EXPECT_EQ(error.offset(), 1u + 13 + 5 * 4 + 1);
    EXPECT_EQ(error.problem(), "vertex 7 lists neighbour 10, but vertex 10 does not list 7");
  }
}

// `graph` counts from 1. `offset` counts bytes from 0 at the start of the whole input, header
// included. `problem` is the message without the "graph N, byte M: " prefix that what() puts
// before it.
struct BrokenInput {
  const char* name;
  std::string bytes;
  std::uint64_t graph;
  std::uint64_t offset;
  std::string problem;
};

// Takes the bytes by value, so one row's damage does not reach the string the other rows share.
std::string withEntry(std::string bytes, std::size_t at, char value) {
  bytes[at] = value;
  return bytes;
}

std::vector<BrokenInput> brokenInputs() {
  // Byte 0 is the vertex count and vertex v's list starts at byte 1 + 4(v - 1). Patching byte 6
  // therefore changes vertex 2's second entry, and byte 15 vertex 4's third; in a second graph
  // that begins at 17, the latter is byte 32 of the input.
  const std::string tetra = planarGraph(tetrahedron());             // 17 bytes
  // After the leading 0 byte, entry k starts at byte 1 + 2k, with the vertex count as entry 0.
  // Vertex 2's first neighbour is entry 5, at bytes 11 and 12. Setting byte 12, its high byte, to
  // 1 turns 1 into 257, and the fault is reported at 11, where the entry starts.
  const std::string tetra_le = planarGraph(tetrahedron(), PlanarForm::kLittleEndian);  // 35
  const std::string header = ">>planar_code<<";                   // 15 bytes
  // For a torn graph the error's offset is where the input ends, while this text names where the
  // graph began. With the 15-byte header and 9 bytes of a graph, that is offset 24 and beginning
  // 15.
  const std::string torn_at = "the input ends inside the graph, which begins at byte ";
  return {
      {"empty input", "", 1, 0, "empty input: no header and no graph"},
      {"header misspelt", ">>planar_cod<<" + tetra, 1, 12,
       "not planar code: the header is none of >>planar_code<<, >>planar_code le<< and "
       ">>planar_code be<<"},
      {"graph-file text", ">>writegraph0d planar<<\n", 1, 2,
       "not planar code: the header is none of >>planar_code<<, >>planar_code le<< and "
       ">>planar_code be<<"},
      {"graph-file text without its header line", "  1   2   3   4\n  2   1   5   6\n", 1, 0,
       "not planar code: it begins as text, as a graph file does (planar code begins with "
       ">>planar_code<< or with its first graph's vertex count, a byte no text begins with or "
       "one whose first list ends with a 0 byte)"},
      {"unknown byte order", ">>planar_code xy<<" + tetra, 1, 14,
       "not planar code: the header is none of >>planar_code<<, >>planar_code le<< and "
       ">>planar_code be<<"},
      {"input ends inside the header", ">>planar_code l", 1, 15, "the input ends inside the header"},
      {"torn first graph", header + tetra.substr(0, 9), 1, 24, torn_at + "15"},
      {"torn second graph", header + tetra + tetra.substr(0, 16), 2, 48, torn_at + "32"},
      {"graph of only its vertex count", tetra + "\x04", 2, 18, torn_at + "17"},
      {"torn 2-byte entry", tetra_le.substr(0, 6), 1, 6, torn_at + "0"},
      {"2-byte form cut after its 0 byte", tetra + std::string(1, '\0'), 2, 18, torn_at + "17"},
      {"2-byte vertex count 0", std::string(3, '\0'), 1, 1, "the vertex count is 0"},
      {"neighbour above n", withEntry(tetra, 3, 5), 1, 3,
       "vertex 1 lists neighbour 5, outside 1 to 4"},
      {"2-byte neighbour above n", withEntry(tetra_le, 3 + 2 * 4 + 1, 1), 1, 11,
       "vertex 2 lists neighbour 257, outside 1 to 4"},
      {"a loop", withEntry(tetra, 6, 2), 1, 6, "vertex 2 lists itself"},
      {"a neighbour twice", withEntry(tetra, 3, 2), 1, 3, "vertex 1 lists neighbour 2 twice"},
      {"one-way bond", planarGraph({{2, 3, 4}, {1, 4, 3}, {1, 2, 4}, {1, 3}}), 1, 6,
       "vertex 2 lists neighbour 4, but vertex 4 does not list 2"},
      {"one-way bond in the 2-byte form",
       ">>planar_code be<<" +
           planarGraph({{2, 3, 4}, {1, 4, 3}, {1, 2, 4}, {1, 3}}, PlanarForm::kBigEndian),
       1, 18 + 13,
       "vertex 2 lists neighbour 4, but vertex 4 does not list 2"},
      {"second graph broken after a good one", tetra + withEntry(tetra, 15, 4), 2, 32,
       "vertex 4 lists itself"},
  };
}

TEST(PlanarCodeReader, RefusesEachBrokenInputWithItsGraphAndByte) {
  for (const BrokenInput& input : brokenInputs()) {
    SCOPED_TRACE(input.name);
    // Pieces of 5 bytes and a small buffer make many of these inputs arrive in several reads, so
    // reported offsets must count from the start of the input and not from the current piece.
    MemorySource source(input.bytes, 5);
    PlanarCodeReader reader(source, 64);
    PlanarGraph graph;
    std::uint64_t given = 0;
    try {
      while (reader.next(graph)) ++given;
      // Not fatal, so the remaining rows are still tried.
      ADD_FAILURE() << "taken as " << given << " graphs";
    } catch (const PlanarError& error) {
      // The good graphs before the broken one must have been delivered before the error is thrown.
      EXPECT_EQ(given, input.graph - 1);
      EXPECT_EQ(error.graph(), input.graph);
      EXPECT_EQ(error.offset(), input.offset);
      EXPECT_EQ(error.problem(), input.problem);
      EXPECT_EQ(std::string(error.what()), "graph " + std::to_string(input.graph) + ", byte " +
                                               std::to_string(input.offset) + ": " +
                                               input.problem);
    }
  }
}

// The triangle's vertices all have degree 2, so asking for 3 names vertex 1, the lowest. A result
// of 0 means that all vertices have the degree asked for, which is unambiguous because vertices
// count from 1. The reader itself accepts graphs that are not cubic.
TEST(PlanarCodeReader, FirstVertexNotOfDegreeNamesTheFirstSuch) {
  const std::string bytes = planarGraph({{2, 3}, {1, 3}, {1, 2}}) + planarGraph(tetrahedron());
  MemorySource source(bytes);
  PlanarCodeReader reader(source);
  PlanarGraph graph;
  ASSERT_TRUE(reader.next(graph));
  EXPECT_EQ(firstVertexNotOfDegree(graph, 3), 1u);
  EXPECT_EQ(firstVertexNotOfDegree(graph, 2), 0u);
  ASSERT_TRUE(reader.next(graph));
  EXPECT_EQ(firstVertexNotOfDegree(graph, 3), 0u);
  // Four vertices of degree 3 have 12 list entries, and each edge is listed from both ends, hence
  // 6.
  EXPECT_EQ(graph.edgeCount(), 6u);
}

}  // namespace
}  // namespace kavenor::planar
