// Spectra of several isomers of one atom count at once, in the lanes of
// the processor's vector registers: each isomer's eigenvalues have the
// bits of computeSpectrum (spectrum.h) for its matrix.
#pragma once

#include <cstdint>
#include <span>

#include "runtime/checked_array.h"

namespace kavenor {

// The lane widths there are: 1 (one isomer at a time), 2 (SSE2), 4 (AVX2),
// 8 (AVX-512F).
inline constexpr int kLaneWidths[] = {1, 2, 4, 8};

// Whether this processor runs the kernel `width` lanes wide.
bool laneWidthAvailable(int width);

// The widest lane width this processor runs.
int widestLaneWidth();

// A batch of up to lanes() isomers of `atoms` atoms: each one's matrix is
// set, then compute() gives all their Spectra. Owns its buffers (sized at
// construction with the run's size check; memory that cannot be had is the
// out-of-memory stop); one batch is used by one thread at a time.
class SpectrumBatch {
 public:
  // `width` 0 takes widestLaneWidth(); another width must be available.
  // `atoms` must be at least 1.
  explicit SpectrumBatch(std::int32_t atoms, int width = 0);

  int lanes() const { return width_; }
  std::int32_t atoms() const { return atoms_; }

  // Lane k's matrix: 1.0 at the storage indices `ones` of the whole
  // column-major matrix ((m - 1) atoms + (k - 1) for entry (k, m)), 0.0
  // elsewhere; as the solver, only the upper triangle is taken.
  void setOnes(int lane, std::span<const std::uint32_t> ones);
  // Lane k's matrix from a whole column-major matrix (its upper triangle).
  void setMatrix(int lane, const double* matrix);

  // The eigenvalues of lanes 0 to count - 1 (1 <= count <= lanes()); the
  // other lanes compute a zero matrix. The matrices are used up: set them
  // again before the next call.
  void compute(int count);

  // After compute(): eigenvalue i (from 0) of lane k, in the order the
  // solver gives them (ascending, unless it did not converge), and the
  // solver's info for the lane.
  double eigenvalue(int lane, std::int32_t i) const {
    return d_[static_cast<std::size_t>(i) * static_cast<std::size_t>(width_) +
              static_cast<std::size_t>(lane)];
  }
  std::int32_t info(int lane) const { return info_[static_cast<std::size_t>(lane)]; }
  // Copies lane k's eigenvalues into `spectrum` (atoms() reals).
  void spectrum(int lane, std::span<double> spectrum) const;

 private:
  std::int32_t atoms_;
  int width_;
  CheckedArray<double> a_;
  CheckedArray<double> d_;
  CheckedArray<double> e_;
  CheckedArray<double> tau_;
  CheckedArray<std::int32_t> info_;
};

}  // namespace kavenor
