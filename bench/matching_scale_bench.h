// Peak memory and time of the load-and-match part of a run at the sizes of
// C120 to C200 and beyond: 10^6, 10^7 and 10^8 Fingerprints.
#pragma once

#include <cstdint>
#include <vector>

#include "summary.h"

namespace kavenor::bench {

// For each size, in a child process of its own: the run's tables as the
// program allocates them (current, other, links), filled with random
// Fingerprints whose twins in the other table differ by noise far below the
// tolerance, with planted runs of equal and of near-equal values (within
// the tolerance of each other); then the whole matching phase as the
// program runs it, its records rendered and written to /dev/null. Prints
// the time of the matching and the child's peak resident memory (which
// includes this process's pages at the fork) per isomer; adds the target of
// 32 bytes an isomer to `summary`.
void runMatchingScaleBench(const std::vector<std::int32_t>& sizes, Summary& summary);

}  // namespace kavenor::bench
