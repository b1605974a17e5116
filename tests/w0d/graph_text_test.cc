// The graph-file text of one isomer: the records of the shipped files, and
// fields that widen for vertex numbers of four digits.
#include "w0d/graph_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "planar/planar_code_reader.h"
#include "support/planar_code_bytes.h"

namespace kavenor {
namespace {

using testing::NeighbourLists;

std::string textOf(const NeighbourLists& lists, testing::PlanarForm form) {
  const std::string bytes = testing::planarGraph(lists, form);
  planar::MemorySource source(bytes);
  planar::PlanarCodeReader reader(source);
  planar::PlanarGraph graph;
  EXPECT_TRUE(reader.next(graph));
  std::string text(isomerTextBound(graph), '\0');
  text.resize(static_cast<std::size_t>(writeIsomerText(graph, text.data()) - text.data()));
  return text;
}

// A prism over a ring of `half` vertices: vertex k (1 ... half) on the
// outer ring, k + half on the inner one.
NeighbourLists prism(std::uint32_t half) {
  NeighbourLists lists(2 * half);
  for (std::uint32_t k = 1; k <= half; ++k) {
    const std::uint32_t next = k % half + 1;
    const std::uint32_t before = (k + half - 2) % half + 1;
    lists[k - 1] = {next, k + half, before};
    lists[k + half - 1] = {before + half, k, next + half};
  }
  return lists;
}

TEST(GraphText, TheTetrahedronInColumnsOfThree) {
  EXPECT_EQ(textOf(testing::tetrahedron(), testing::PlanarForm::kOneByte),
            "  1   2   3   4\n"
            "  2   1   4   3\n"
            "  3   1   2   4\n"
            "  4   1   3   2\n"
            "0\n");
}

TEST(GraphText, FieldsWidenForFourDigits) {
  // 1000 vertices: the numbers 998 to 1000 meet in the records of the last ones.
  const std::string text = textOf(prism(500), testing::PlanarForm::kLittleEndian);
  EXPECT_EQ(text.substr(0, 16), "  1   2 501 500\n");
  EXPECT_NE(text.find("\n500   1 1000 499\n"), std::string::npos);
  EXPECT_NE(text.find("\n999 998 499 1000\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("\n1000 999 500 501\n0\n")) << text.substr(text.size() - 40);
}

TEST(GraphText, AnyDegreeIsWrittenAsItStands) {
  EXPECT_EQ(textOf({{2}, {1}}, testing::PlanarForm::kOneByte), "  1   2\n  2   1\n0\n");
}

}  // namespace
}  // namespace kavenor
