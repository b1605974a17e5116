// Reading graph blocks into adjacency matrices, record by record.
#include "support/matrix_graph_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "graph_fixtures.h"
#include "records/run_stop.h"
#include "runtime/file_slots.h"
#include "records/string_source.h"

namespace kavenor::testing {
namespace {

using Rows = std::vector<std::string>;

// The four atoms of a tetrahedron, each naming the other three.
const Rows kTetrahedron = {"0111", "1011", "1101", "1110"};

// One block of four atoms and the matrix it should give, a string of digits for each row.
struct BlockCase {
  const char* what;
  const char* text;
  Rows expected;
};

// In the short record case, "1 2 3" lacks a value and takes the 2 that starts the next line, whose
// rest is dropped. Row 1 is then 0110, row 2 comes from "3 1 2 4", and row 4 needs the extra line
// "1 1 1 1". In the null value case, "2,,3,4" keeps the 3 from the record before, so its
// neighbours are 3, 3 and 4 and the row is 0011.
TEST(ReadGraphBlock, FillsRowKFromTheKthRecordAsWritten) {
  const BlockCase cases[] = {
      {"records in vertex order",
       ">>writegraph0d planar<<\n1 2 3 4\n2 1 3 4\n3 1 2 4\n4 1 2 3\n",
       kTetrahedron},
      {"records out of vertex order: rows follow the records",
       "x\n3 1 2 4\n1 2 3 4\n4 1 2 3\n2 1 3 4\n",
       {"1101", "0111", "1110", "1011"}},
      {"a self-loop sets a diagonal entry",
       "x\n1 1 3 4\n2 1 3 4\n3 1 2 4\n4 1 2 3\n",
       {"1011", "1011", "1101", "1110"}},
      {"a neighbour named twice stays 1.0",
       "x\n1 2 2 2\n2 1 3 4\n3 1 2 4\n4 1 2 3\n",
       {"0100", "1011", "1101", "1110"}},
      {"values with decimal points are cut toward zero",
       "x\n1 2.7 3.2 4.9\n2.9 1.0 3.99 4E0\n3 1 2 4\n4 1.5 2.5 3.5\n",
       kTetrahedron},
      {"values after the fourth are dropped with the record",
       "x\n1 2 3 4 4 4 4\n2 1 3 4 9 -1\n3 1 2 4\n4 1 2 3\n", kTetrahedron},
      {"a short record continues on the next, shifting later reads",
       "x\n1 2 3\n2 1 3 4\n3 1 2 4\n4 1 2 3\n1 1 1 1\n",
       {"0110", "1101", "1110", "1000"}},
      {"a null value keeps the previous record's item",
       "x\n1 3 4 2\n2,,3,4\n3 1 2 /\n4,,,1\n",
       {"0111", "0011", "1101", "1100"}},
      {"the skipped record is never interpreted",
       "'quoted' words, 1/2 T\n1 2 3 4\n2 1 3 4\n3 1 2 4\n4 1 2 3\n",
       kTetrahedron},
      {"the skipped record may be empty",
       "\n1 2 3 4\n2 1 3 4\n3 1 2 4\n4 1 2 3\n", kTetrahedron},
  };
  for (const BlockCase& c : cases) {
    EXPECT_EQ(digitRows(readBlockText(c.text, 4)), c.expected) << c.what;
  }
}

TEST(ReadGraphBlock, ClearsTheMatrixAndKeepsTheBufferFromBlockToBlock) {
  StringSource graph(
      "first\n1 2 3 4\n2 1 3 4\n3 1 2 4\n4 1 2 3\n"
      "second\n1 2,,,\n2 1 1 1\n3 4 4 4\n4 3 3 3\n");
  // One reader and one matrix serve both blocks, because the test is about what passes from one to
  // the next. A fresh reader would start with zeros in its items, and the nulls in "1 2,,," would
  // then stop the run.
  MatrixGraphReader reader;
  AdjacencyMatrix matrix(4);
  reader.readGraphBlock(graph, 4, 1, matrix);
  ASSERT_EQ(digitRows(matrix), kTetrahedron);
  // Reading goes on where the first block ended. Without clearing, row 1 would keep its old 1 in
  // column 4 and come out as 0111.
  reader.readGraphBlock(graph, 4, 2, matrix);
  // Row 1 keeps 2 and 3 from the last record of the first block.
  EXPECT_EQ(digitRows(matrix), (Rows{"0110", "1000", "0001", "0010"}));
}

struct OutOfRange {
  const char* record;
  // The number the message should name, after the cut toward zero: both 0.5 and -0.5 become 0,
  // which is outside 1 to 4.
  std::int32_t value;
};

TEST(ReadGraphBlock, StopsOnANeighbourOutsideTheAtoms) {
  const OutOfRange cases[] = {
      {"1 0 2 3", 0},   {"1 2 -1 3", -1}, {"1 2 3 5", 5},
      {"1 0.5 2 3", 0}, {"1 2 3 -0.5", 0},
      // The buffer holds 0 from the start until a record fills the item.
      {"1,,2,3", 0},
  };
  for (const OutOfRange& c : cases) {
    // The bad record comes first and three good ones follow, so the block is complete and the stop
    // can't be an end of file.
    StringSource graph(std::string("x\n") + c.record +
                           "\n2 1 3 4\n3 1 2 4\n4 1 2 3\n",
                       unitOf(Slot::kInput), "cages/C4.w0d");
    MatrixGraphReader reader;
    AdjacencyMatrix matrix(4);
    try {
      // The 3 is the isomer number expected in the message. It doesn't select a block: the source
      // holds just one.
      reader.readGraphBlock(graph, 4, 3, matrix);
      ADD_FAILURE() << "no stop for " << c.record;
    } catch (const RunStop& stop) {
      EXPECT_EQ(stop.code(), StopCode::kBadNeighbour) << c.record;
      const std::string& message = stop.message();
      // The blank after the number keeps 5 from matching a longer number such as 50.
      EXPECT_NE(message.find("neighbour number " + std::to_string(c.value) + " "),
                std::string::npos)
          << message;
      EXPECT_NE(message.find("isomer 3"), std::string::npos) << message;
      EXPECT_NE(message.find("unit 10"), std::string::npos) << message;
      EXPECT_NE(message.find("file cages/C4.w0d"), std::string::npos) << message;
    }
  }
}

// The third text ends after "3 1", so the read goes on to the next line for the two values still
// needed and finds none.
TEST(ReadGraphBlock, EndOfInputInsideABlockIsTheEndOfFileStop) {
  const char* texts[] = {
      "",                          // during the skipped record
      "x\n1 2 3 4\n2 1 3 4\n",     // before the third NeighbourRecord
      "x\n1 2 3 4\n2 1 3 4\n3 1",  // inside a record short of values
  };
  for (const char* text : texts) {
    StringSource graph(text, unitOf(Slot::kInput), "cages/C4.w0d");
    MatrixGraphReader reader;
    AdjacencyMatrix matrix(4);
    try {
      reader.readGraphBlock(graph, 4, 1, matrix);
      ADD_FAILURE() << "no stop for \"" << text << "\"";
    } catch (const RunStop& stop) {
      EXPECT_EQ(stop.code(), StopCode::kEndOfFile);
      // The whole message is compared; unlike the neighbour stop, it names no isomer.
      EXPECT_EQ(stop.message(), "end-of-file during read, unit 10, file cages/C4.w0d");
    }
  }
}

// The dodecahedron's graph block with record `k` (counted from 1) replaced.
std::string dodecahedronWith(int k, const std::string& record) {
  std::istringstream lines(dataText("C20.w0d"));
  std::string line;
  std::string text;
  for (int i = 0; i <= 20 && std::getline(lines, line); ++i) {
    text += (i == k ? record : line) + "\n";
  }
  return text;
}

// Compares by position, so both spectra must be in the same order and b at least as long as a.
double largestDifference(const std::vector<double>& a,
                         const std::vector<double>& b) {
  double largest = 0.0;
  for (std::size_t k = 0; k < a.size(); ++k) {
    largest = std::max(largest, std::fabs(a[k] - b[k]));
  }
  return largest;
}

// Atoms 7 and 13 of the dodecahedron are bonded: "7 3 6 13", "13 7 18 14".
TEST(ReadGraphBlock, TheSolverSeesABondOnlyWhenTheLowerAtomNamesIt) {
  AdjacencyMatrix cage = readBlockText(dodecahedronWith(0, "x"), 20);
  ASSERT_EQ(cage.at(7, 13), 1.0);
  ASSERT_EQ(cage.at(13, 7), 1.0);
  AdjacencyMatrix broken = readBlockText(dodecahedronWith(0, "x"), 20);
  // Both entries are cleared, so the bond is gone whichever half of the matrix the solver reads.
  broken.at(7, 13) = 0.0;
  broken.at(13, 7) = 0.0;
  const std::vector<double> with_bond = spectrumOf(cage);
  const std::vector<double> without_bond = spectrumOf(broken);
  // Shows that losing this bond moves some eigenvalue by more than 1E-3. Without that, agreement
  // within 1E-12 below would not tell the two graphs apart.
  ASSERT_GT(largestDifference(with_bond, without_bond), 1e-3);

  // Atom 13 names 18 twice in place of 7. The record keeps its four values, and the repeat sets an
  // entry that is already 1, so (13, 7) is the only entry that changes.
  AdjacencyMatrix lower_only = readBlockText(dodecahedronWith(13, "13 18 18 14"), 20);
  EXPECT_EQ(lower_only.at(7, 13), 1.0);
  EXPECT_EQ(lower_only.at(13, 7), 0.0);
  // The spectrum is that of the full cage, so the solver took the bond from (7, 13), in the upper
  // triangle.
  EXPECT_LE(largestDifference(spectrumOf(lower_only), with_bond), 1e-12);

  // The mirror case: atom 7 repeats 6 in place of 13. The 1 left at (13, 7) has no effect, and the
  // spectrum is that of the cage without the bond.
  AdjacencyMatrix higher_only = readBlockText(dodecahedronWith(7, "7 3 6 6"), 20);
  EXPECT_EQ(higher_only.at(7, 13), 0.0);
  EXPECT_EQ(higher_only.at(13, 7), 1.0);
  EXPECT_LE(largestDifference(spectrumOf(higher_only), without_bond), 1e-12);
}

}  // namespace
}  // namespace kavenor::testing
