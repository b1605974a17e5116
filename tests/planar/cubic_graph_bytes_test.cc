// One cubic graph decoded from its own bytes, in each form, as the reader
// gives it; the bytes of anything else refused. Also what tells planar
// code without a header from text.
#include "planar/cubic_graph_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "planar/planar_header.h"
#include "support/planar_code_bytes.h"

namespace kavenor::planar {
namespace {

using testing::cube;
using testing::NeighbourLists;
using testing::planarGraph;
using testing::PlanarForm;
using testing::tetrahedron;

std::vector<std::int32_t> flat(const NeighbourLists& lists) {
  std::vector<std::int32_t> result;
  for (const auto& list : lists) result.insert(result.end(), list.begin(), list.end());
  return result;
}

TEST(CubicGraphBytes, DecodesEveryFormInItsByteOrder) {
  for (const NeighbourLists& lists : {tetrahedron(), cube()}) {
    for (const auto& [form, order] : {std::pair{PlanarForm::kOneByte, ByteOrder::kLittle},
                                      std::pair{PlanarForm::kLittleEndian, ByteOrder::kLittle},
                                      std::pair{PlanarForm::kBigEndian, ByteOrder::kBig}}) {
      std::vector<std::int32_t> neighbours{99};
      ASSERT_TRUE(cubicNeighboursOf(planarGraph(lists, form), order, neighbours));
      EXPECT_EQ(neighbours, flat(lists));
    }
  }
}

TEST(CubicGraphBytes, RefusesBytesThatAreNotOneCubicGraph) {
  const std::string good = planarGraph(cube());
  NeighbourLists four_neighbours = cube();
  four_neighbours[0].push_back(7);
  NeighbourLists out_of_range = cube();
  out_of_range[2][1] = 9;
  const std::vector<std::string> cases{
      "",
      std::string(1, '\0'),
      good.substr(0, good.size() - 1),                   // cut inside
      good + std::string(1, '\0'),                       // a byte past the graph
      good + good,                                       // two graphs
      planarGraph(four_neighbours),                      // a vertex of degree 4
      planarGraph(out_of_range),                         // a neighbour above n
      planarGraph(cube(), PlanarForm::kBigEndian),       // 2-byte form read in the other order
  };
  for (std::size_t k = 0; k < cases.size(); ++k) {
    std::vector<std::int32_t> neighbours;
    EXPECT_FALSE(cubicNeighboursOf(cases[k], ByteOrder::kLittle, neighbours)) << "case " << k;
  }
}

TEST(PlanarHeader, TellsPlanarCodeWithoutAHeaderFromText) {
  const std::string c60_start = std::string(1, 60) + std::string("\x02\x05\x06", 3) + '\0';
  struct Start {
    std::string bytes;
    bool planar;
  };
  for (const Start& start : {Start{planarGraph(cube()), true},        // first byte 8: a control byte
                             Start{planarGraph(cube(), PlanarForm::kLittleEndian), true},
                             Start{c60_start, true},                  // '<', then a 0 ending the list
                             Start{">>writegraph0d planar<<\n", false},
                             Start{"  1   2   3   4\n", false},
                             Start{"\t1 2 3 4\r\n", false},
                             Start{std::string("<abc"), false},       // text as far as it goes
                             Start{"", false}}) {
    EXPECT_EQ(beginsAsPlanarCode(start.bytes), start.planar) << ::testing::PrintToString(start.bytes);
  }
}

}  // namespace
}  // namespace kavenor::planar
