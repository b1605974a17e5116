// The kernel one lane wide and two lanes wide (SSE2, which every x86-64
// processor has).
#include "spectra/eigen_lanes.h"

#include "spectra/lane_scalar.h"
#include "spectra/lane_vectors.h"
#include "spectra/eigen_kernel.h"

namespace kavenor::eigen_lanes {

std::int32_t oneMatrix(int n, double* a, double* d, double* e, double* tau) {
  std::int32_t info = 0;
  symmetricEigenvalues<Lane1>(n, FullColumns{n}, a, d, e, tau, &info);
  return info;
}

void packed1(int n, double* a, double* d, double* e, double* tau, std::int32_t* info) {
  symmetricEigenvalues<Lane1>(n, PackedColumns{}, a, d, e, tau, info);
}

void packed2(int n, double* a, double* d, double* e, double* tau, std::int32_t* info) {
  symmetricEigenvalues<Lane2>(n, PackedColumns{}, a, d, e, tau, info);
}

}  // namespace kavenor::eigen_lanes
