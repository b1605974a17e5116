// The records of a pairing on the console and in the relation file.
#pragma once

#include "match/pairing.h"
#include "records/record_sink.h"

namespace kavenor {

// For isomer `isomer` of the current list: an already-linked warning when
// its partner was claimed before, then its pair; or a no-partner warning.
// Each goes to the console first, then to `relation` (the records of
// relation/relation_records.h). Called for every isomer in order, it
// writes the whole pairing.
void writePairingLine(std::int32_t isomer, const PairingLine& line, RecordSink& console,
                      RecordSink& relation);

}  // namespace kavenor
