// The adjacency listing: a header per isomer, then the matrix as digits.
#include "spectra/adjacency_listing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graph_fixtures.h"
#include "records/string_sink.h"

namespace kavenor::testing {
namespace {

std::string header(const std::string& number_columns) {
  return "=========== isomer:" + number_columns + " ===========\r\n";
}

TEST(AdjacencyListing, HeaderHoldsTheIsomerNumberRightAlignedInTwelveColumns) {
  struct Case {
    std::int32_t isomer;
    const char* columns;
  };
  const Case cases[] = {
      {7, "           7"}, {1234, "        1234"}, {1812, "        1812"}};
  AdjacencyMatrix empty(0);
  for (const Case& c : cases) {
    StringSink listing;
    writeAdjacencyListing(listing, c.isomer, 0, empty);
    EXPECT_EQ(listing.text(), header(c.columns));
    EXPECT_EQ(listing.text().size(), 43u + 2u);
  }
}

TEST(AdjacencyListing, RowsAreTheMatrixRowsAsDigitsWithNothingBetween) {
  // Records out of vertex order give a matrix that is not symmetric; the
  // listing shows it row by row as read.
  AdjacencyMatrix matrix =
      readBlockText("x\n3 1 2 4\n1 2 3 4\n4 1 2 3\n2 1 3 4\n", 4);
  StringSink listing;
  writeAdjacencyListing(listing, 2, 4, matrix);
  EXPECT_EQ(listing.text(), header("           2") +
                                "1101\r\n"
                                "0111\r\n"
                                "1110\r\n"
                                "1011\r\n");
}

TEST(AdjacencyListing, EachIsomerFollowsTheLastWithNoSeparator) {
  StringSink listing;
  AdjacencyMatrix c20 = readIsomer("C20.w0d", 20, 1);
  writeAdjacencyListing(listing, 1, 20, c20);
  writeAdjacencyListing(listing, 2, 20, c20);
  const std::string& text = listing.text();
  const std::size_t block = 45 + 20 * 22;
  ASSERT_EQ(text.size(), 2 * block);
  EXPECT_EQ(text.substr(0, 45), header("           1"));
  EXPECT_EQ(text.substr(block, 45), header("           2"));
  // The first row: atom 1 names atoms 2, 3 and 4.
  EXPECT_EQ(text.substr(45, 22), "01110000000000000000\r\n");
  EXPECT_EQ(adjacencyListingLength(20), block) << "the length a resumed run counts blocks by";
}

// The storage indices of a matrix's 1.0 entries, as the program's reader
// gives them to the listing.
std::vector<std::uint32_t> onesOf(const AdjacencyMatrix& matrix) {
  std::vector<std::uint32_t> ones;
  const auto n = static_cast<std::uint32_t>(matrix.order());
  for (std::uint32_t e = 0; e < n * n; ++e) {
    if (matrix.data()[e] == 1.0) ones.push_back(e);
  }
  return ones;
}

// The listing from the indices of the ones is the listing of the matrix,
// byte for byte: on a matrix that is not symmetric, the smallest orders
// (an atom count below 1 lists the header alone) and every isomer of C40.
TEST(AdjacencyListing, FromTheOnesIsTheListingOfTheirMatrix) {
  struct Case {
    std::int32_t atoms;
    AdjacencyMatrix matrix;
  };
  std::vector<Case> cases;
  cases.push_back({4, readBlockText("x\n3 1 2 4\n1 2 3 4\n4 1 2 3\n2 1 3 4\n", 4)});
  cases.push_back({-1, AdjacencyMatrix(0)});
  cases.push_back({0, AdjacencyMatrix(0)});
  cases.push_back({1, AdjacencyMatrix(1)});
  for (std::int32_t isomer = 1; isomer <= 40; ++isomer) {
    cases.push_back({40, readIsomer("C40.w0d", 40, isomer)});
  }
  std::string grid;
  std::int32_t isomer = 0;
  for (const Case& c : cases) {
    ++isomer;
    StringSink of_matrix;
    StringSink of_ones;
    writeAdjacencyListing(of_matrix, isomer, c.atoms, c.matrix);
    writeAdjacencyListing(of_ones, isomer, c.atoms, onesOf(c.matrix), grid);
    EXPECT_EQ(of_ones.text(), of_matrix.text()) << "case " << isomer;
  }
}

// An index given twice is one 1 (fillFromOnes sets its entry twice).
TEST(AdjacencyListing, AnIndexGivenTwiceIsOneDigit) {
  std::string grid;
  StringSink listing;
  const std::vector<std::uint32_t> ones = {1, 1, 2};  // entries (2, 1) and (1, 2)
  writeAdjacencyListing(listing, 3, 2, ones, grid);
  EXPECT_EQ(listing.text(), header("           3") + "01\r\n10\r\n");
}

}  // namespace
}  // namespace kavenor::testing
