// The two ways the spectra can be computed, chosen when the program is
// linked: the eigenvalue kernel (spectrum_kernel.cc, the default) or DSYEV
// itself (spectrum_dsyev.cc: the build option KAVENOR_SPECTRUM_BY_DSYEV,
// and the tests' reference build of the program, whose object file takes
// the place of the library's). Each file defines computeSpectrum
// (spectrum.h) and this function, and nothing else.
#pragma once

#include <cstdint>

namespace kavenor {

// The eigenvalues of `width` matrices of order n >= 1 laid out as
// eigen_lanes::packed1 to packed8 take them (eigen_lanes.h): a, d, e, tau
// and info as there.
void laneEigenvalues(int n, int width, double* a, double* d, double* e, double* tau,
                     std::int32_t* info);

}  // namespace kavenor
