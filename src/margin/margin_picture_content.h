// What kavenor-margin's picture shows, built from the margins it measured.
#pragma once

#include <string>
#include <vector>

#include "margin/margin_plot.h"
#include "match/fingerprint_margins.h"

namespace kavenor {

// The file names as the picture shows them: as given on the command line,
// but both as full paths when two different names have the same base name.
std::vector<std::string> shownNames(const std::vector<std::string>& names);

// The picture of `lists` (one per file name) and, for two files, of their
// `pairing` (null for one file): a curve of the nearest-neighbour gaps per
// list, the partner differences and the runner-up gaps of the pairing, the
// closest pairs of each list and the pairing's smallest runner-up as
// labelled pairs, the names in the title and the report's verdicts with
// the exit status.
PictureContent pictureContent(const std::vector<std::string>& names,
                              const std::vector<ListMargins>& lists,
                              const PairingMargins* pairing, int status);

}  // namespace kavenor
