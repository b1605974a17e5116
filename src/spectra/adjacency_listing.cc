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

namespace {

// Rows and columns of the listing at `atoms` atoms: none below 1.
std::size_t widthOf(std::int32_t atoms) { return static_cast<std::size_t>(std::max(atoms, 0)); }

// Writes the header of `isomer`, then `grid` (atoms rows of atoms digits,
// row after row) as the rows of the block.
void writeGrid(RecordSink& listing, std::int32_t isomer, std::int32_t atoms,
               std::string_view grid) {
  listing.beginBlock();
  listing.writeFixedLayout({TextField{kHeaderStart},
                            IntegerField{kHeaderNumberWidth, isomer},
                            TextField{kHeaderEnd}});
  const std::size_t width = widthOf(atoms);
  for (std::size_t k = 0; k < width; ++k) {
    // The row does not end the record; the empty free-form write ends it.
    listing.writeFixedLayout({TextField{grid.substr(k * width, width)}}, false);
    listing.writeFreeForm();
  }
  listing.endBlock();
}

}  // namespace

void writeAdjacencyListing(RecordSink& listing, std::int32_t isomer,
                           std::int32_t atoms, const AdjacencyMatrix& matrix) {
  std::string grid;
  grid.reserve(widthOf(atoms) * widthOf(atoms));
  // Each entry is an integer field of width 1.
  for (std::int32_t k = 1; k <= atoms; ++k) {
    for (std::int32_t m = 1; m <= atoms; ++m) {
      appendIntegerField(grid, nearestInteger(matrix.at(k, m)), 1);
    }
  }
  writeGrid(listing, isomer, atoms, grid);
}

void writeAdjacencyListing(RecordSink& listing, std::int32_t isomer, std::int32_t atoms,
                           std::span<const std::uint32_t> ones, std::string& grid) {
  const std::size_t width = widthOf(atoms);
  grid.assign(width * width, '0');
  // Storage index e is row e % atoms of column e / atoms (below 1 atom
  // there is no index to place).
  for (std::uint32_t e : ones) grid[(e % width) * width + e / width] = '1';
  writeGrid(listing, isomer, atoms, grid);
}

}  // namespace kavenor
