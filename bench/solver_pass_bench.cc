#include "solver_pass_bench.h"

#include <dlfcn.h>

#include <cstdio>

#include "bare_solver_loop.h"
#include "compute_bench.h"
#include "spectra/lapack.h"
#include "spectra/solver_concurrency.h"

namespace kavenor::bench {

void runSolverPassBench(const GraphSet& set, const std::string& work) {
  Dl_info where{};
  const char* file = ::dladdr(reinterpret_cast<void*>(&dsyev_), &where) != 0 && where.dli_fname
                         ? where.dli_fname
                         : "unknown";
  const unsigned cores = usableSolverThreads();
  const double bare_one = bareSolverSeconds(set, 1);
  const double compute_one = wholeComputeBranchSeconds(set, 1, work);
  const double bare_all = bareSolverSeconds(set, cores);
  const double compute_all = wholeComputeBranchSeconds(set, cores, work);
  std::printf("solver-seconds %s %.3f %.3f %.3f %.3f %u\n", file, bare_one, compute_one, bare_all,
              compute_all, cores);
  std::fflush(stdout);
}

}  // namespace kavenor::bench
