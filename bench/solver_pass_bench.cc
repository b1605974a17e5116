/*
 * Prints one line of timings for the solver library loaded into this process. The line starts with
 * the library's file and the number of usable threads; then four pairs of wall and processor
 * seconds follow, in an order that a reader of the line depends on.
 */
#include "solver_pass_bench.h"

#include <dlfcn.h>
#include <time.h>

#include <cstdio>

#include "bare_solver_loop.h"
#include "compute_bench.h"
#include "spectra/lapack.h"
#include "spectra/solver_concurrency.h"

namespace kavenor::bench {
namespace {

// Adds up the time of all threads, so two busy threads gain about 2 s in one second of wall time.
double processSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The wall-clock and the processor seconds (all threads) of `work()`.
template <class Work>
void printTimes(Work&& work) {
  // The processor time spans the whole call, while the wall time is whatever `work` returns.
  const double cpu_start = processSeconds();
  const double wall = work();
  std::printf(" %.3f %.3f", wall, processSeconds() - cpu_start);
}

// A single DSYEV call, as the program made it before its own kernel.
void byDsyev(double* matrix, std::int32_t atoms, double* spectrum, double* workspace) {
  const int n = atoms;
  // The smallest workspace DSYEV accepts, 179 doubles for 60 atoms; `workspace` must hold that
  // many.
  const int lwork = 3 * atoms - 1;
  int status = 0;
  // The two trailing ones are the lengths of the character arguments, which Fortran compilers
  // commonly pass by value at the end.
  dsyev_("V", "U", &n, matrix, &n, spectrum, workspace, &lwork, &status, 1, 1);
}

}  // namespace

void runSolverPassBench(const GraphSet& set, const std::string& work) {
  // Looks up which loaded object holds the address of dsyev_.
  Dl_info where{};
  const char* file = ::dladdr(reinterpret_cast<void*>(&dsyev_), &where) != 0 && where.dli_fname
                         ? where.dli_fname
                         : "unknown";
  const unsigned cores = usableSolverThreads();
  std::printf("solver-seconds %s %u", file, cores);
  printTimes([&] { return bareSolverSeconds(set, 1, byDsyev); });
  printTimes([&] { return wholeComputeBranchSeconds(set, 1, work); });
  printTimes([&] { return bareSolverSeconds(set, cores, byDsyev); });
  printTimes([&] { return wholeComputeBranchSeconds(set, cores, work); });
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace kavenor::bench
