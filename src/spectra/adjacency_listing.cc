#include "spectra/adjacency_listing.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "spectra/nearest_integer.h"
#include "records/numeric_fields.h"

namespace kavenor {

namespace {

constexpr std::string_view kHeaderStart = "=========== isomer:";
constexpr int kHeaderNumberWidth = 12;
constexpr std::string_view kHeaderEnd = " ===========";
constexpr std::size_t kLineEnd = 2;

}  // namespace

std::size_t listingRecordBytes(std::int32_t atoms) {
  const std::size_t header = kHeaderStart.size() + kHeaderNumberWidth + kHeaderEnd.size();
  return std::max(header, static_cast<std::size_t>(atoms)) + kLineEnd;
}

void writeAdjacencyListing(RecordSink& listing, std::int32_t isomer,
                           std::int32_t atoms, const AdjacencyMatrix& matrix) {
  std::string row;
  writeAdjacencyListing(listing, isomer, atoms, matrix, row);
}

void writeAdjacencyListing(RecordSink& listing, std::int32_t isomer,
                           std::int32_t atoms, const AdjacencyMatrix& matrix,
                           std::string& row) {
  listing.beginBlock();
  listing.writeFixedLayout({TextField{kHeaderStart},
                            IntegerField{kHeaderNumberWidth, isomer},
                            TextField{kHeaderEnd}});
  for (std::int32_t k = 1; k <= atoms; ++k) {
    row.clear();
    // Each entry is an integer field of width 1 that does not end the
    // record; the empty free-form write then ends the row.
    for (std::int32_t m = 1; m <= atoms; ++m) {
      appendIntegerField(row, nearestInteger(matrix.at(k, m)), 1);
    }
    listing.writeFixedLayout({TextField{row}}, false);
    listing.writeFreeForm();
  }
  listing.endBlock();
}

}  // namespace kavenor
