// The picture of kavenor-margin: the distribution of the gaps, drawn by a
// small matplotlib script that the command starts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "command/output_file.h"
#include "match/fingerprint_margins.h"

namespace kavenor {

// One set of gaps drawn as one curve, with its legend text.
struct GapSeries {
  std::string label;
  std::vector<IsomerGap> gaps;
};

// A pair that the picture labels with its isomer numbers.
struct LabelledPair {
  std::string set;
  std::int32_t first = 0;
  std::int32_t second = 0;
  double gap = 0.0;
};

// What the picture shows: the curves, the closest pairs, the title (the
// file names) and the verdict lines of the report.
struct PictureContent {
  std::vector<GapSeries> series;
  std::vector<LabelledPair> pairs;
  std::string title;
  std::string verdict;
};

// The CSV that the script reads: the line "kind,set,isomer,other,gap", then
// a line "gaps" per gap of every series and a line "pair" per labelled
// pair; labels are quoted, gaps written so that they read back exactly.
std::string gapsCsv(const PictureContent& content);

// The plot script installed with the program (in share/kavenor beside its
// bin folder) or copied beside it in the build tree; none when neither
// exists.
std::optional<std::string> findPlotScript();

// How drawing the picture ended.
struct PictureOutcome {
  std::string error;   // empty on success: why no picture was made
  int interrupt = 0;   // the signal that interrupted the drawing, or 0
};

// Draws `content` into `picture` (PNG or SVG by its ending), which is
// refused when it is one of `inputs` or a standard stream's file
// (command/output_file.h): the CSV goes to a scratch file without a name,
// the script (run with the system's python3, no shell, no search of PATH)
// reads it and draws into a temporary file without a name in the picture's
// folder, both handed to it as open descriptors; the picture takes
// `picture`'s place once the script succeeded. Each line that the script
// writes to its standard error is reported (runtime/report.h, shown safely
// on a terminal). Nothing is left in any other case, also when the command
// is killed (the script then ends with it). While it runs, SIGINT, SIGTERM,
// SIGHUP and SIGQUIT are held: one that arrives ends the script (SIGTERM to
// it, then waiting for it), leaves `picture` untouched and is returned in
// `interrupt`. Throws CommandError when the scratch file or the temporary
// picture cannot be made.
PictureOutcome drawGapPicture(const PictureContent& content, const std::string& picture,
                              const std::vector<ReadFile>& inputs);

}  // namespace kavenor
