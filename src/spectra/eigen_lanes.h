// The eigenvalue kernel (eigen_kernel.h) for each lane width, each compiled
// for its processor level: what spectrum.cc and spectrum_batch.cc call.
#pragma once

#include <cstdint>

namespace kavenor::eigen_lanes {

// One matrix of order n >= 1, the whole of it column-major with leading
// dimension n (upper triangle read, all overwritten). d: n reals (the
// eigenvalues), e: n + 1, tau: n. Gives DSTEQR's info.
std::int32_t oneMatrix(int n, double* a, double* d, double* e, double* tau);

// W matrices of order n >= 1 side by side: their upper triangles packed
// column by column and interleaved by lane (element (i, j), i <= j, from 1,
// of lane k at ((j - 1) j / 2 + i - 1) W + k), overwritten. d and e:
// (n + 1) W reals each, tau: n W; the eigenvalues of lane k at d[i W + k].
// info: W entries. Each lane's bits are those of oneMatrix.
void packed1(int n, double* a, double* d, double* e, double* tau, std::int32_t* info);
void packed2(int n, double* a, double* d, double* e, double* tau, std::int32_t* info);
void packed4(int n, double* a, double* d, double* e, double* tau, std::int32_t* info);
void packed8(int n, double* a, double* d, double* e, double* tau, std::int32_t* info);

}  // namespace kavenor::eigen_lanes
