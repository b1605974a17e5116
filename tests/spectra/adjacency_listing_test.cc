// The adjacency listing: a header per isomer, then the matrix as digits.
#include "spectra/adjacency_listing.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace kavenor::testing
