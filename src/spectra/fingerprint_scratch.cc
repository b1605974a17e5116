#include "spectra/fingerprint_scratch.h"

#include "spectra/fingerprint.h"
#include "spectra/spectrum.h"

namespace kavenor {

FingerprintScratch::FingerprintScratch(std::int32_t atoms)
    : atoms_(atoms),
      matrix_(atoms),
      spectrum_(extentOf(atoms)),
      workspace_(solverWorkspace(atoms)),
      guard_(kGuardReals) {}

double FingerprintScratch::fingerprintOf(std::span<const std::uint32_t> ones) {
  fillFromOnes(matrix_, ones);
  return computeFingerprint(matrix_, atoms_, spectrum_.span(), workspace_.span());
}

}  // namespace kavenor
