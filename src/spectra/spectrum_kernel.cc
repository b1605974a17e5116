// The spectra by the eigenvalue kernel (see lane_eigenvalues.h).
#include "spectra/eigen_lanes.h"
#include "spectra/lane_eigenvalues.h"
#include "spectra/spectrum.h"

namespace kavenor {

void computeSpectrum(double* matrix, std::int32_t atoms, double* spectrum,
                     double* workspace) {
  checkSolverOrder(atoms);
  // The workspace as the solver divides it: E (with a spare place), then TAU.
  const auto n = static_cast<std::size_t>(atoms);
  eigen_lanes::oneMatrix(atoms, matrix, spectrum, workspace, workspace + n + 1);
}

void laneEigenvalues(int n, int width, double* a, double* d, double* e, double* tau,
                     std::int32_t* info) {
  switch (width) {
    case 1:
      eigen_lanes::packed1(n, a, d, e, tau, info);
      break;
    case 2:
      eigen_lanes::packed2(n, a, d, e, tau, info);
      break;
    case 4:
      eigen_lanes::packed4(n, a, d, e, tau, info);
      break;
    case 8:
      eigen_lanes::packed8(n, a, d, e, tau, info);
      break;
    default:
      break;
  }
}

}  // namespace kavenor
