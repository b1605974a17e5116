// The ways of computing spectra against each other, in one run on the same
// isomers: DSYEV of the system's LAPACK (Debian's liblapack3, loaded for
// this alone), DSYEV of the solver library the programs link, the
// program's kernel one isomer at a time, and the kernel in each lane width
// this processor has; on one core and on all usable cores.
#pragma once

#include <string>

#include "graph_set.h"
#include "summary.h"

namespace kavenor::bench {

// Times every way on `set` (`rounds` rounds, in turn, the fastest counts),
// prints a table of seconds per isomer and the ratios to the system's DSYEV,
// and adds the one-core and all-core ratios of the widest lanes to
// `summary`. `system_lapack` is the system's liblapack.so.3.
void runSpectraLanesBench(const GraphSet& set, const std::string& system_lapack, int rounds,
                          Summary& summary);

// The first `count` isomers of `set` (all where it has fewer).
GraphSet firstIsomers(GraphSet set, std::int32_t count);

// `count` random cubic graphs of `atoms` atoms (atoms even), the same ones
// for the same seed.
GraphSet randomCubicSet(std::int32_t atoms, std::int32_t count, unsigned seed);

}  // namespace kavenor::bench
