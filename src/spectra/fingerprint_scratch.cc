/*
 * Owns the buffers for one flow of fingerprint computations, plus an optional batch that is
 * dropped when its memory cannot be had.
 */
#include "spectra/fingerprint_scratch.h"

#include "spectra/fingerprint.h"
#include "spectra/spectrum.h"
#include "records/run_stop.h"

namespace kavenor {
namespace {

// Matrices of more atoms are computed one at a time.
constexpr std::int32_t kMostBatchAtoms = 1024;

}  // namespace

FingerprintScratch::FingerprintScratch(std::int32_t atoms)
    : atoms_(atoms),
      matrix_(atoms),
      spectrum_(extentOf(atoms)),
      workspace_(solverWorkspace(atoms)),
      guard_(kGuardReals) {
  // Assigned here because batch_ is declared before matrix_; an initialiser would take the batch's
  // memory first.
  batch_ = fingerprintBatch(atoms);
}

std::optional<SpectrumBatch> fingerprintBatch(std::int32_t atoms) {
  std::optional<SpectrumBatch> batch;
  if (atoms < kFewestAtoms || atoms > kMostBatchAtoms || widestLaneWidth() < 2) return batch;
  try {
    batch.emplace(atoms);
  } catch (const RunStop& stop) {
    // Only memory and size stops mean doing without a batch.
    if (stop.code() != StopCode::kOutOfMemory && stop.code() != StopCode::kSizeOverflow) throw;
    batch.reset();
  }
  return batch;
}

double FingerprintScratch::fingerprintOf(std::span<const std::uint32_t> ones) {
  // Refilled for every call, since the solver overwrites the matrix.
  fillFromOnes(matrix_, ones);
  return computeFingerprint(matrix_, atoms_, spectrum_.span(), workspace_.span());
}

}  // namespace kavenor
