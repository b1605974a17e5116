// One pass of the solver's figures for the solver library that the dynamic
// loader gave this process: bench/solver-bench.sh runs it once for each
// library and compares them.
#pragma once

#include <string>

#include "graph_set.h"

namespace kavenor::bench {

// Times, over the whole of `set`: the bare DSYEV loop on one thread, the
// compute branch with one worker, the bare loop on every usable core and
// the compute branch with as many workers. Prints one line
//   solver-seconds FILE BARE_1 COMPUTE_1 BARE_ALL COMPUTE_ALL CORES
// FILE being the solver library that holds the DSYEV called.
void runSolverPassBench(const GraphSet& set, const std::string& work);

}  // namespace kavenor::bench
