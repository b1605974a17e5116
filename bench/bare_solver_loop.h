// The machine's own limit for the compute branch: nothing but the solver
// calls on the isomers' matrices, on a given number of threads.
#pragma once

#include "graph_set.h"

namespace kavenor::bench {

// Seconds for one computeSpectrum call (a single DSYEV) per isomer of
// `set`, each on the isomer's own matrix refilled from the set, shared by
// `threads` threads that take isomers in order from a common counter (one
// thread: the calling one). Each thread has its own matrix, Spectrum and
// workspace.
double bareSolverSeconds(const GraphSet& set, unsigned threads);

}  // namespace kavenor::bench
