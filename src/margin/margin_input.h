// Reading the fingerprint files that kavenor-margin is given, by the count
// rule of kavenor's pairing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kavenor {

// A table of Fingerprints and the record count of the file it came from.
struct FingerprintInput {
  std::vector<double> table;       // the Fingerprints read, isomer k at k - 1
  std::int32_t file_records = 0;   // records of the file that hold a value
};

// Every Fingerprint of the fingerprint file `name`, one per record that
// holds a value, read with kavenor's own loader through its file slot 10:
// the same names, locks and run-time stops as in a kavenor run.
FingerprintInput loadWholeFingerprintFile(const std::string& name);

// The first `count` Fingerprints of `name`, as kavenor reads the other file
// of a pairing (one count serves both files): a file with fewer records
// ends with kavenor's own end-of-file stop.
FingerprintInput loadFirstFingerprints(const std::string& name, std::int32_t count);

}  // namespace kavenor
