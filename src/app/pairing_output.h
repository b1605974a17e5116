// The records of a pairing on the console and in the relation file.
#pragma once

#include "match/pairing.h"
#include "records/record_sink.h"

namespace kavenor {

// For each isomer i of the current list, in order: an already-linked
// warning when its partner was claimed before, then its pair; or a
// no-partner warning. Each goes to the console first, then to `relation`.
void writePairing(const Pairing& pairing, RecordSink& console, RecordSink& relation);

}  // namespace kavenor
