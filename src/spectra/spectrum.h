// The Spectrum of an adjacency matrix: its eigenvalues in ascending order.
#pragma once

#include <cstdint>

#include "runtime/checked_array.h"

namespace kavenor {

// Solver workspace for matrices of `atoms` atoms: max(3n - 1, 0) reals.
CheckedArray<double> solverWorkspace(std::int32_t atoms);

// One call of the symmetric eigensolver (eigenvectors computed as well,
// upper triangle referenced, LWORK = 3n - 1): `spectrum` receives the `atoms`
// eigenvalues in ascending order and `matrix` is overwritten. The solver's
// status is not examined. An atom count of 0 or below ends the run through
// the solver's own argument check.
void computeSpectrum(double* matrix, std::int32_t atoms, double* spectrum,
                     double* workspace);

}  // namespace kavenor
