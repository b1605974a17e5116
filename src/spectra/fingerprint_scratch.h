// What one computing flow writes while it computes Fingerprints: a matrix,
// a Spectrum and a solver workspace of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "runtime/checked_array.h"
#include "spectra/adjacency_matrix.h"
#include "spectra/fingerprint.h"
#include "spectra/spectrum_batch.h"

namespace kavenor {

// A batch of the processor's widest lanes for Fingerprints of `atoms` atoms,
// or none: with lanes one wide, below the Fingerprint's atoms
// (kFewestAtoms), above 1024 atoms (whose batch would take several times a
// matrix's memory), or where its memory cannot be had.
std::optional<SpectrumBatch> fingerprintBatch(std::int32_t atoms);

// The Fingerprints of `count` matrices (at most batch.lanes()), the ones of
// matrix k given by onesOf(k), computed side by side in `batch`; each
// Spectrum passes through `spectrum` (batch.atoms() reals). Each
// Fingerprint has the bits of computeFingerprint for its matrix.
template <class OnesOf>
void batchFingerprints(SpectrumBatch& batch, std::size_t count, OnesOf onesOf,
                       std::span<double> spectrum, double* fingerprints) {
  for (std::size_t k = 0; k < count; ++k) batch.setOnes(static_cast<int>(k), onesOf(k));
  batch.compute(static_cast<int>(count));
  const std::span<const double> lane = spectrum.first(static_cast<std::size_t>(batch.atoms()));
  for (std::size_t k = 0; k < count; ++k) {
    batch.spectrum(static_cast<int>(k), spectrum);
    fingerprints[k] = fingerprintOfSpectrum(lane);
  }
}

class FingerprintScratch {
 public:
  // Sized for matrices of `atoms` atoms, with the run's size check; memory
  // that cannot be had is the out-of-memory stop. The batch of several
  // matrices is had last, and left out (batchSize() 1) where its memory
  // cannot be had or the atom count is below the Fingerprint's.
  explicit FingerprintScratch(std::int32_t atoms);

  // The Fingerprint of the matrix whose 1.0 entries are at the storage
  // indices `ones` (see computeFingerprint).
  double fingerprintOf(std::span<const std::uint32_t> ones);

  // The most matrices fingerprintsOf takes at once: the lanes of the
  // processor's widest vectors, or 1 where that batch's memory cannot be had.
  std::size_t batchSize() const { return batch_ ? static_cast<std::size_t>(batch_->lanes()) : 1; }
  // The Fingerprints of up to batchSize() matrices given as their ones,
  // computed side by side, each the bits fingerprintOf gives.
  template <class OnesOf>
  void fingerprintsOf(std::size_t count, OnesOf onesOf, double* fingerprints) {
    if (!batch_ || count < 2) {
      for (std::size_t k = 0; k < count; ++k) fingerprints[k] = fingerprintOf(onesOf(k));
      return;
    }
    batchFingerprints(*batch_, count, onesOf, spectrum_.span(), fingerprints);
  }

 private:
  std::int32_t atoms_;
  std::optional<SpectrumBatch> batch_;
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
