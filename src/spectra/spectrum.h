// The Spectrum of an adjacency matrix: its eigenvalues in ascending order.
#pragma once

#include <cstdint>

#include "runtime/checked_array.h"

namespace kavenor {

// Solver workspace for matrices of `atoms` atoms: max(3n - 1, 0) reals.
CheckedArray<double> solverWorkspace(std::int32_t atoms);

// The eigenvalues of the symmetric eigensolver for one matrix, with the
// bits of DSYEV('V', 'U', atoms, matrix, atoms, spectrum, workspace,
// 3n - 1, info): `spectrum` receives the `atoms` eigenvalues in ascending
// order (in the solver's order where it does not converge), from the upper
// triangle of `matrix`, which is overwritten. The solver's status is not
// examined. An atom count of 0 or below ends the run through the solver's
// argument check (checkSolverOrder). The eigenvalues are computed without
// the eigenvectors (eigen_kernel.h), or by DSYEV itself in a build
// configured with KAVENOR_SPECTRUM_BY_DSYEV=ON.
void computeSpectrum(double* matrix, std::int32_t atoms, double* spectrum,
                     double* workspace);

// An atom count of 0 or below ends the run with DSYEV's argument report
// (reportIllegalSolverArgument); a count of 1 or more returns.
void checkSolverOrder(std::int32_t atoms);

}  // namespace kavenor
