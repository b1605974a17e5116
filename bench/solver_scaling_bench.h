// Seconds per isomer of the compute branch's work on one core at the atom
// counts of the larger fullerene sets, and what a cluster needs for them.
#pragma once

#include "graph_set.h"
#include "summary.h"

namespace kavenor::bench {

// Times computeFingerprint on one core on the real set `real` and on random
// cubic graphs of 60, 80, 100, 120 and 200 atoms, scaled to the real set's
// cost, and prints for the C100, C120 and C200 sets the
// core-hours and node-hours (15 cores a node) at that rate, and how many
// cores one reading rank 0 can feed at `reading_bytes_per_second` of graph
// file (listing off).
void runSolverScalingBench(const GraphSet& real, double reading_bytes_per_second,
                           Summary& summary);

}  // namespace kavenor::bench
