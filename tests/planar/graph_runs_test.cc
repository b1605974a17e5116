// The ends of graphs told without decoding them: on a table of forms and
// torn endings, at every cut near each graph boundary of the shipped files
// (which the reader's own boundaries decide), and the reader of graphs cut
// from the middle of an input, which must fault where the reader of the
// whole input does.
#include "planar/graph_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "planar/planar_code_reader.h"
#include "planar/planar_error.h"
#include "support/planar_code_bytes.h"
#include "support/temp_folder.h"

namespace kavenor::planar {
namespace {

using namespace testing;  // the test support's planar code, not GoogleTest's

struct RunCase {
  const char* name;
  std::string bytes;
  ByteOrder order;
  std::size_t end;
  std::uint64_t graphs;
  bool stuck;
  std::uint64_t most = static_cast<std::uint64_t>(-1);
};

std::vector<RunCase> runCases() {
  const std::string tetra = planarGraph(tetrahedron());                           // 17 bytes
  const std::string cube_le = planarGraph(cube(), PlanarForm::kLittleEndian);     // 67 bytes
  const std::string cube_be = planarGraph(cube(), PlanarForm::kBigEndian);
  const std::string triangle = planarGraph({{2, 3}, {1, 3}, {1, 2}});             // 10 bytes
  // Vertex 1 of 300 lists 256 and 299: in the 2-byte form 256 holds a 0
  // byte (0x0100), which closes no list.
  NeighbourLists ring(300);
  for (std::uint32_t v = 1; v <= 300; ++v) ring[v - 1] = {v == 1 ? 300 : v - 1, v == 300 ? 1 : v + 1};
  ring[0] = {256, 300};
  const std::string ring_le = planarGraph(ring, PlanarForm::kLittleEndian);
  const std::string ring_be = planarGraph(ring, PlanarForm::kBigEndian);
  const std::size_t ring_length = 1 + 2 * (1 + 3 * 300);
  return {
      {"nothing", "", ByteOrder::kLittle, 0, 0, false},
      {"one cubic graph", tetra, ByteOrder::kLittle, 17, 1, false},
      {"at most two of three", tetra + cube_le + tetra, ByteOrder::kLittle, 84, 2, false, 2},
      {"a graph not cubic", triangle + tetra, ByteOrder::kLittle, 27, 2, false},
      {"torn in a list", tetra + tetra.substr(0, 9), ByteOrder::kLittle, 17, 1, false},
      {"torn before the last 0", tetra.substr(0, 16), ByteOrder::kLittle, 0, 0, false},
      {"only a vertex count", tetra + "\x04", ByteOrder::kLittle, 17, 1, false},
      {"2-byte, little-endian", cube_le + tetra, ByteOrder::kLittle, 84, 2, false},
      {"2-byte, big-endian", tetra + cube_be, ByteOrder::kBig, 84, 2, false},
      {"2-byte with a 0 byte in an entry, little-endian", ring_le, ByteOrder::kLittle,
       ring_length, 1, false},
      {"2-byte with a 0 byte in an entry, big-endian", ring_be, ByteOrder::kBig, ring_length, 1,
       false},
      {"2-byte torn inside an entry", cube_le.substr(0, 66), ByteOrder::kLittle, 0, 0, false},
      {"2-byte torn in its vertex count", tetra + std::string(2, '\0'), ByteOrder::kLittle, 17, 1,
       false},
      {"2-byte vertex count 0", tetra + std::string(3, '\0') + tetra, ByteOrder::kLittle, 17, 1,
       true},
  };
}

TEST(WholeGraphs, EndsAfterTheLastWholeGraphOfEachForm) {
  for (const RunCase& c : runCases()) {
    SCOPED_TRACE(c.name);
    const GraphRun run = wholeGraphs(c.bytes, c.order, c.most);
    EXPECT_EQ(run.end, c.end);
    EXPECT_EQ(run.graphs, c.graphs);
    EXPECT_EQ(run.stuck, c.stuck);
  }
}

// The reader's boundaries: where each graph of `bytes` ends.
std::vector<std::size_t> readerEnds(const std::string& bytes, PlanarHeader& header) {
  MemorySource source(bytes);
  PlanarCodeReader reader(source);
  PlanarGraph graph;
  std::vector<std::size_t> ends;
  while (reader.next(graph)) ends.push_back(reader.offset());
  header = reader.header();
  return ends;
}

TEST(WholeGraphs, ACutAnywhereNearABoundaryKeepsTheGraphsBeforeIt) {
  for (const char* file : {"C40.pc", "C40.twobyte-le.pc", "C40.twobyte-be.pc"}) {
    SCOPED_TRACE(file);
    const std::string bytes = dataText(std::string("tests/data/planar/") + file);
    PlanarHeader header;
    const std::vector<std::size_t> ends = readerEnds(bytes, header);
    const std::string_view body = std::string_view(bytes).substr(header.length);
    std::size_t before = 0;  // graphs that end at or before the cut
    std::size_t previous = header.length;
    for (std::size_t k = 0; k < ends.size(); previous = ends[k++]) {
      for (std::size_t cut : {previous + 1, (previous + ends[k]) / 2, ends[k] - 1, ends[k]}) {
        while (before < ends.size() && ends[before] <= cut) ++before;
        const GraphRun run = wholeGraphs(body.substr(0, cut - header.length), header.order);
        ASSERT_EQ(run.graphs, before) << "cut at " << cut;
        ASSERT_EQ(run.end + header.length, before == 0 ? header.length : ends[before - 1])
            << "cut at " << cut;
      }
    }
  }
}

// A broken input whose fault lies past its first graph, read from its
// second graph on, as a worker reads a chunk cut from the middle.
struct LaterFault {
  const char* name;
  std::string bytes;
  std::uint64_t offset;
  std::string problem;
};

// The fault that reading every graph of `reader` ends with.
PlanarError faultOf(PlanarCodeReader& reader) {
  PlanarGraph graph;
  try {
    while (reader.next(graph)) {
    }
  } catch (const PlanarError& error) {
    return error;
  }
  ADD_FAILURE() << "read without a fault";
  return PlanarError(0, 0, "none");
}

TEST(PlanarCodeReaderInMemory, FaultsAtTheGraphAndByteOfTheWholeInput) {
  const std::string tetra = planarGraph(tetrahedron());
  const std::string header = ">>planar_code<<";
  const std::string torn_at = "the input ends inside the graph, which begins at byte ";
  std::string bad = tetra;
  bad[15] = 4;  // vertex 4 lists itself
  std::string wide_bad = planarGraph(cube(), PlanarForm::kBigEndian);
  wide_bad[4] = 9;  // vertex 1's first neighbour 9, outside 1 to 8
  const LaterFault faults[] = {
      {"torn second graph", header + tetra + tetra.substr(0, 16), 48, torn_at + "32"},
      {"a loop in the second graph", header + tetra + bad, 47, "vertex 4 lists itself"},
      {"2-byte vertex count 0", header + tetra + std::string(3, '\0'), 33, "the vertex count is 0"},
      {"2-byte neighbour above n", ">>planar_code be<<" + tetra + wide_bad, 18 + 17 + 3,
       "vertex 1 lists neighbour 9, outside 1 to 8"},
  };
  for (const LaterFault& c : faults) {
    SCOPED_TRACE(c.name);
    const PlanarHeader start = readHeader(c.bytes);
    const std::size_t second = start.length + tetra.size();
    PlanarCodeReader in_memory(std::string_view(c.bytes).substr(second), start, second, 1);
    MemorySource source(c.bytes);
    PlanarCodeReader whole(source);
    for (PlanarCodeReader* reader : {&in_memory, &whole}) {
      const PlanarError error = faultOf(*reader);
      EXPECT_EQ(error.graph(), 2u);
      EXPECT_EQ(error.offset(), c.offset);
      EXPECT_EQ(error.problem(), c.problem);
    }
  }
}

}  // namespace
}  // namespace kavenor::planar
