// The machine's own limit for the compute branch: nothing but the solver
// calls on the isomers' matrices, on a given number of threads.
#pragma once

#include <cstdint>

#include "graph_set.h"

namespace kavenor::bench {

// One way of computing a Spectrum, as computeSpectrum takes its arguments.
using SpectrumCall = void (*)(double* matrix, std::int32_t atoms, double* spectrum,
                              double* workspace);

// Seconds for one `solve` call (computeSpectrum, the program's one-isomer
// path, unless given another, such as a single DSYEV) per isomer of `set`,
// each on the isomer's own matrix refilled from the set, shared by
// `threads` threads that take isomers in order from a common counter (one
// thread: the calling one). Each thread has its own matrix, Spectrum and
// workspace.
double bareSolverSeconds(const GraphSet& set, unsigned threads, SpectrumCall solve = nullptr);

}  // namespace kavenor::bench
