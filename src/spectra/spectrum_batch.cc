/*
 * Keeps several matrices interleaved, the same element of each lane side by side, so that one
 * laneEigenvalues call works on them together. setOnes or setMatrix fills a lane's packed upper
 * triangle in a_, compute() leaves the eigenvalues in d_ and clears a_, and the results stay
 * readable until the next compute().
 */
#include "spectra/spectrum_batch.h"

#include <algorithm>
#include <stdexcept>

#include "spectra/lane_eigenvalues.h"

namespace kavenor {
namespace {

// Counts the upper triangle with its diagonal: 60 atoms take 60 * 61 / 2 = 1830 places per lane.
std::uint64_t packedLength(std::int32_t atoms) {
  const auto n = static_cast<std::uint64_t>(atoms);
  return n * (n + 1) / 2;
}

}  // namespace

bool laneWidthAvailable(int width) {
  switch (width) {
    case 1:
    case 2:
      return true;
    case 4:
      return __builtin_cpu_supports("avx2") != 0;
    case 8:
      return __builtin_cpu_supports("avx512f") != 0;
    default:
      return false;
  }
}

int widestLaneWidth() {
  int widest = 1;
  for (int width : kLaneWidths) {
    // The widths are listed in ascending order, so the last one that passes is the widest.
    if (laneWidthAvailable(width)) widest = width;
  }
  return widest;
}

SpectrumBatch::SpectrumBatch(std::int32_t atoms, int width)
    : atoms_(atoms), width_(width == 0 ? widestLaneWidth() : width) {
  if (atoms < 1) throw std::logic_error("a batch of spectra needs at least one atom");
  if (!laneWidthAvailable(width_)) throw std::logic_error("lane width not available here");
  const auto w = static_cast<std::uint64_t>(width_);
  const auto n = static_cast<std::uint64_t>(atoms);
  a_ = CheckedArray<double>(packedLength(atoms) * w);
  d_ = CheckedArray<double>((n + 1) * w);
  e_ = CheckedArray<double>((n + 1) * w);
  tau_ = CheckedArray<double>(n * w);
  info_ = CheckedArray<std::int32_t>(w);
}

// Writes only the ones and relies on the lane holding zeros beforehand; a second call before
// compute() adds to the first.
void SpectrumBatch::setOnes(int lane, std::span<const std::uint32_t> ones) {
  const auto n = static_cast<std::uint32_t>(atoms_);
  const auto w = static_cast<std::uint64_t>(width_);
  double* a = a_.data() + lane;
  for (std::uint32_t index : ones) {
    const std::uint64_t column = index / n;
    const std::uint64_t row = index % n;
    // Row 1 of column 2 has packed place 2 * 3 / 2 + 1 = 4, which with four lanes lies 16 doubles
    // after the lane's first element.
    if (row <= column) a[(column * (column + 1) / 2 + row) * w] = 1.0;
  }
}

void SpectrumBatch::setMatrix(int lane, const double* matrix) {
  const auto n = static_cast<std::uint64_t>(atoms_);
  const auto w = static_cast<std::uint64_t>(width_);
  double* a = a_.data() + lane;
  std::uint64_t packed = 0;
  for (std::uint64_t column = 0; column < n; ++column) {
    for (std::uint64_t row = 0; row <= column; ++row) {
      a[packed++ * w] = matrix[column * n + row];
    }
  }
}

void SpectrumBatch::compute(int count) {
  if (count < 1 || count > width_) throw std::logic_error("batch count out of range");
  laneEigenvalues(atoms_, width_, a_.data(), d_.data(), e_.data(), tau_.data(), info_.data());
  // The next batch starts from zero matrices.
  std::fill_n(a_.data(), a_.size(), 0.0);
}

void SpectrumBatch::spectrum(int lane, std::span<double> spectrum) const {
  for (std::int32_t i = 0; i < atoms_; ++i) {
    spectrum[static_cast<std::size_t>(i)] = eigenvalue(lane, i);
  }
}

}  // namespace kavenor
