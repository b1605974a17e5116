// What one computing flow writes while it computes Fingerprints: a matrix,
// a Spectrum and a solver workspace of its own.
#pragma once

#include <cstdint>
#include <span>

#include "runtime/checked_array.h"
#include "spectra/adjacency_matrix.h"

namespace kavenor {

class FingerprintScratch {
 public:
  // Sized for matrices of `atoms` atoms, with the run's size check; memory
  // that cannot be had is the out-of-memory stop.
  explicit FingerprintScratch(std::int32_t atoms);

  // The Fingerprint of the matrix whose 1.0 entries are at the storage
  // indices `ones` (see computeFingerprint).
  double fingerprintOf(std::span<const std::uint32_t> ones);

 private:
  std::int32_t atoms_;
  AdjacencyMatrix matrix_;
  CheckedArray<double> spectrum_;
  CheckedArray<double> workspace_;
  // Allocated last and never touched, so that the next flow's buffers do
  // not share a cache line with these: two cores writing one line would
  // slow both.
  static constexpr std::uint64_t kGuardReals = 16;
  CheckedArray<double> guard_;
};

}  // namespace kavenor
