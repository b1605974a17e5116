#include "spectra/adjacency_listing.h"

#include <string>

#include "spectra/nearest_integer.h"
#include "records/numeric_fields.h"

namespace kavenor {

void writeAdjacencyListing(RecordSink& listing, std::int32_t isomer,
                           std::int32_t atoms, const AdjacencyMatrix& matrix) {
  listing.beginBlock();
  listing.writeFixedLayout({TextField{"=========== isomer:"},
                            IntegerField{12, isomer},
                            TextField{" ==========="}});
  std::string row;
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
