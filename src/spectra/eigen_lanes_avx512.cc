// The kernel eight lanes wide; compiled for AVX-512F, called only where the
// processor has it.
#include "spectra/eigen_lanes.h"

#include "spectra/lane_scalar.h"
#include "spectra/lane_vectors.h"
#include "spectra/eigen_kernel.h"

namespace kavenor::eigen_lanes {

void packed8(int n, double* a, double* d, double* e, double* tau, std::int32_t* info) {
  symmetricEigenvalues<Lane8>(n, PackedColumns{}, a, d, e, tau, info);
}

}  // namespace kavenor::eigen_lanes
