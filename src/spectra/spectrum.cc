#include "spectra/spectrum.h"

#include "spectra/lapack.h"

namespace kavenor {

CheckedArray<double> solverWorkspace(std::int32_t atoms) {
  std::int64_t length = 3 * static_cast<std::int64_t>(atoms) - 1;
  return CheckedArray<double>(extentOf(length));
}

void computeSpectrum(double* matrix, std::int32_t atoms, double* spectrum,
                     double* workspace) {
  const int n = atoms;
  const int lwork = 3 * atoms - 1;
  int status = 0;
  dsyev_("V", "U", &n, matrix, &n, spectrum, workspace, &lwork, &status, 1, 1);
}

}  // namespace kavenor
