// The picture of kavenor-margin: the distribution of the gaps, drawn by a
// small matplotlib script that the command starts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "match/fingerprint_margins.h"

namespace kavenor {

// One set of gaps drawn as one curve, with its legend text.
struct GapSeries {
  std::string label;
  std::vector<IsomerGap> gaps;
};

// The CSV that the script reads: the line "set,isomer,gap", then one line
// per gap; labels are quoted, gaps written so that they read back exactly.
std::string gapsCsv(const std::vector<GapSeries>& series);

// The plot script installed with the program (in share/kavenor beside its
// bin folder) or copied beside it in the build tree; none when neither
// exists.
std::optional<std::string> findPlotScript();

// Draws `series` into `picture` (PNG or SVG by its ending) under `title`:
// writes the CSV to a temporary file, runs the script on it with the
// system's python3 (no shell, no search of PATH), reports each line that
// the script writes to its standard error (runtime/report.h), removes the
// CSV. Returns
// an empty text on success, otherwise why no picture was made.
std::string drawGapPicture(const std::vector<GapSeries>& series, const std::string& picture,
                           const std::string& title);

}  // namespace kavenor
