#include "spectra/solver_concurrency.h"

#include "runtime/available_cores.h"

#include <dlfcn.h>

namespace kavenor {
namespace {

// OpenBLAS tells about itself through these entry points; the reference
// build has none of them.
using GetParallel = int (*)();
using SetThreads = void (*)(int);
using GetConfig = const char* (*)();

template <class F>
F lookUp(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_DEFAULT, name));
}

}  // namespace

unsigned solverThreadLimit(unsigned wanted) {
#if defined(KAVENOR_SPECTRUM_BY_DSYEV)
  auto get_parallel = lookUp<GetParallel>("openblas_get_parallel");
  if (get_parallel == nullptr) return wanted;
  if (get_parallel() == 0) return 1;
  if (auto set_threads = lookUp<SetThreads>("openblas_set_num_threads")) {
    set_threads(1);
  }
#endif
  // Otherwise the spectra are the program's own code, safe on every thread.
  return wanted;
}

const char* solverBuildName() {
#if defined(KAVENOR_SPECTRUM_BY_DSYEV)
  if (auto get_config = lookUp<GetConfig>("openblas_get_config")) {
    return get_config();
  }
  return "reference LAPACK";
#else
  return "DSYEV's eigenvalue arithmetic without the eigenvectors (kavenor's own)";
#endif
}

unsigned usableSolverThreads() { return solverThreadLimit(availableCores()); }

}  // namespace kavenor
