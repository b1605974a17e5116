// kavenor-margin at the size of the largest isomer set: the report of one
// fingerprint file and of a pair of them.
#pragma once

#include <cstdint>
#include <string>

#include "summary.h"

namespace kavenor::bench {

// Writes two fingerprint files of `isomers` random Fingerprints in `work`,
// the second a permutation of the first, and times the loading, the list
// and pairing margins in process, and the real kavenor-margin command on
// one and on both files (fastest of three runs each).
void runMarginBench(std::int32_t isomers, const std::string& work, Summary& summary);

}  // namespace kavenor::bench
