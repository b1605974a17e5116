// The matching phase at the size of the largest isomer sets: the sorted
// index against the plain first-match scan.
#pragma once

#include <cstdint>
#include <string>

#include "summary.h"

namespace kavenor::bench {

// Matches two random tables of `isomers` Fingerprints, the second a
// permutation of the first with noise far below the tolerance: the index
// alone, the whole matching phase (console to /dev/null, relat.txt in
// `work`), and the plain scan timed on a sample of queries and scaled to
// all of them. Checks that index and scan agree on the sample.
void runMatchingBench(std::int32_t isomers, const std::string& work, Summary& summary);

}  // namespace kavenor::bench
