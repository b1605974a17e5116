// The fingerprint file: one record of isomer number and Fingerprint per
// isomer, in isomer order.
#pragma once

#include <cstdint>
#include <span>

#include "records/record_sink.h"
#include "records/record_source.h"

namespace kavenor {

// The bytes of one record of the fingerprint file, CR LF included.
inline constexpr std::size_t kFingerprintRecordLength = 12 + 24 + 2;

// Writes the free-form record of `isomer` and `fingerprint` to the console,
// then the same record to the fingerprint file.
void writeFingerprintRecord(RecordSink& console, RecordSink& file,
                            std::int32_t isomer, double fingerprint);

// Fills the table from the first table.size() records of `file`, one
// record per position in file order; each record's first value is read and
// dropped. A file that ends too early, or a value that is no number, ends
// the run.
void loadFingerprintTable(RecordSource& file, std::span<double> table);

// The number of records of `file` that hold a value, that is anything but
// blanks, tabs and carriage returns, read up to the end of the file (or a
// record that is the single byte SUB). This is the isomer count for which
// loadFingerprintTable reads a well-formed file to its end. A failing read
// is the read stop; more records than a 32-bit count holds are the
// size-overflow stop.
std::int32_t countFingerprintRecords(RecordSource& file);

}  // namespace kavenor
