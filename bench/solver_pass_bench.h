// One pass of the solver's figures for the solver library that the dynamic
// loader gave this process: bench/solver-bench.sh runs it once for each
// library and compares them.
#pragma once

#include <string>

#include "graph_set.h"

namespace kavenor::bench {

// Times, over the whole of `set`: the bare DSYEV loop on one thread, the
// compute branch with one worker (the program's own kernel, whichever
// library is loaded), the bare loop on every usable core and the compute
// branch with as many workers. Prints one line
//   solver-seconds FILE CORES then, for each of the four, WALL CPU
// FILE being the solver library that holds the DSYEV called, WALL the
// wall-clock seconds and CPU the processor seconds of all threads (on a
// machine with more runnable threads than cores, the fair measure of one
// thread's work).
void runSolverPassBench(const GraphSet& set, const std::string& work);

}  // namespace kavenor::bench
