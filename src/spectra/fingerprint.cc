/*
 * Reduces an ascending spectrum to one double. The solver fills the caller's spectrum buffer from
 * the matrix, then the formula combines its two lowest, seventh and three further eigenvalues.
 */
#include "spectra/fingerprint.h"

#include <stdexcept>

#include "spectra/nearest_integer.h"
#include "runtime/checked_array.h"
#include "spectra/spectrum.h"

namespace kavenor {

double fingerprintOfSpectrum(std::span<const double> spectrum) {
  const auto atoms = static_cast<std::int32_t>(spectrum.size());
  if (atoms < kFewestAtoms) {
    throw std::logic_error("a Fingerprint needs at least 7 eigenvalues");
  }
  auto W = [spectrum](std::int32_t k) { return spectrum[static_cast<std::size_t>(k - 1)]; };
  const std::int32_t n = atoms;
  const double e = W(1);
  const double s = (W(2) + W(7)) * 10.0;
  // With n = 7 these are W(2), W(3) and W(4).
  const double S = ((0.0 + W(n - 5)) + W(n - 4)) + W(n - 3);
  const std::int32_t r1 = nearestInteger(e);
  const std::int32_t t = nearestInteger(s);
  // For s = 12.34, t is 12 and f about 34, so r2 is 34.
  const double f = (s - static_cast<double>(t)) * 100.0;
  const std::int32_t r2 = nearestInteger(f);
  return ((static_cast<double>(r1) + static_cast<double>(r2)) - e) + S;
}

double computeFingerprint(AdjacencyMatrix& matrix, std::int32_t atoms,
                          std::span<double> spectrum, std::span<double> workspace) {
  computeSpectrum(matrix.data(), atoms, spectrum.data(), workspace.data());
  // The buffer may be longer than the spectrum; the formula takes n from the length.
  return fingerprintOfSpectrum(spectrum.first(extentOf(atoms)));
}

}  // namespace kavenor
