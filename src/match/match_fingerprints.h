// The matching phase: pairs the isomers of the current file with those of
// the other file and writes the relation file "relat.txt".
#pragma once

#include <cstdint>

#include "textio/record_sink.h"

namespace kavenor {

// Opens "relat.txt" in slot 11, links each isomer i of `current` to the
// first isomer j of `other` whose Fingerprint agrees within 1.0E-10, and
// writes for each i in order: an already-linked warning when j was claimed
// before, then the pair; or a no-partner warning. Console records go first,
// the file's after. `link` (`isomers` entries) ends holding the last
// claimant of each j. Closes the slot, then writes the closing message and
// the advice to tighten and to lower the criteria, as the run calls for.
void matchFingerprints(RecordSink& console, const double* current,
                       const double* other, std::int32_t isomers,
                       std::int32_t* link);

}  // namespace kavenor
