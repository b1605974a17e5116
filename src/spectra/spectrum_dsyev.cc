// The spectra by DSYEV itself, one call per matrix (see lane_eigenvalues.h).
#include <vector>

#include "spectra/lane_eigenvalues.h"
#include "spectra/lapack.h"
#include "spectra/spectrum.h"

namespace kavenor {

// Passes the caller's buffers on without copying. An atom count below 1 is refused by DSYEV
// itself, which reports through xerbla_, so checkSolverOrder is not called here.
void computeSpectrum(double* matrix, std::int32_t atoms, double* spectrum,
                     double* workspace) {
  const int n = atoms;
  const int lwork = 3 * atoms - 1;
  int status = 0;
  dsyev_("V", "U", &n, matrix, &n, spectrum, workspace, &lwork, &status, 1, 1);
}

void laneEigenvalues(int n, int width, double* a, double* d, double* e, double* tau,
                     std::int32_t* info) {
  (void)e;
  (void)tau;
  const auto order = static_cast<std::size_t>(n);
  const auto w = static_cast<std::size_t>(width);
  std::vector<double> matrix(order * order);
  std::vector<double> spectrum(order);
  CheckedArray<double> workspace = solverWorkspace(n);
  for (std::size_t lane = 0; lane < w; ++lane) {
    std::size_t packed = 0;
    for (std::size_t column = 0; column < order; ++column) {
      for (std::size_t row = 0; row <= column; ++row) {
        // Only the upper triangle is refilled for each lane; with "U" DSYEV does not read below
        // the diagonal, so what the previous lane's call left there has no effect.
        matrix[column * order + row] = a[packed++ * w + lane];
      }
    }
    const int lwork = 3 * n - 1;
    int status = 0;
    dsyev_("V", "U", &n, matrix.data(), &n, spectrum.data(), workspace.data(), &lwork, &status,
           1, 1);
    // Interleaves the results again, at the places where SpectrumBatch::eigenvalue looks for them.
    for (std::size_t i = 0; i < order; ++i) d[i * w + lane] = spectrum[i];
    info[lane] = status;
  }
}

}  // namespace kavenor
