// How many threads may call the eigensolver at the same time with the
// LAPACK build that is linked.
#pragma once

namespace kavenor {

// `wanted` where the program computes the spectra itself; in a build that
// calls DSYEV (KAVENOR_SPECTRUM_BY_DSYEV): 1 for a LAPACK known not to be
// safe under concurrent calls (a serial OpenBLAS), otherwise `wanted`; an
// OpenBLAS with threads of its own is set to one thread per call, so that
// worker threads do not multiply.
unsigned solverThreadLimit(unsigned wanted);

// Threads that may compute spectra at once in this process: the cores it may
// run on (its affinity mask), as far as the linked solver may be called
// concurrently.
unsigned usableSolverThreads();

// A short description of the linked build, for benchmarks and diagnosis.
const char* solverBuildName();

}  // namespace kavenor
