// The records of a pairing on the console and in the relation file.
#pragma once

#include "match/pairing.h"
#include "records/record_sink.h"

namespace kavenor {

// For isomer `isomer` of the current list: an already-linked warning when
// its partner was claimed before, then its pair; or a no-partner warning.
// Each goes to the console first, then to `relation`. Called for every
// isomer in order, it writes the whole pairing.
void writePairingLine(std::int32_t isomer, const PairingLine& line, RecordSink& console,
                      RecordSink& relation);

// The records writePairingLine gives `relation` for the same isomer and
// line, alone: the same bytes, without the console's.
void writeRelationLine(std::int32_t isomer, const PairingLine& line, RecordSink& relation);

// Every line of a pairing held whole (pairFingerprints), in order.
void writePairing(const Pairing& pairing, RecordSink& console, RecordSink& relation);

}  // namespace kavenor
