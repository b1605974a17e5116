// The length of a fingerprint file whose isomer count nobody typed.
#pragma once

#include <cstdint>

#include "records/record_source.h"

namespace kavenor {

// The number of records of `file` that hold a value, that is anything but
// blanks, tabs and carriage returns, read up to the end of the file (or a
// record that is the single byte SUB). This is the isomer count for which
// loadFingerprintTable reads a well-formed file to its end. A failing read
// is the read stop; more records than a 32-bit count holds are the
// size-overflow stop.
std::int32_t countFingerprintRecords(RecordSource& file);

}  // namespace kavenor
