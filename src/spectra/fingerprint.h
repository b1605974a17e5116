// The Fingerprint: one real that stands for the Spectrum of an isomer.
#pragma once

#include <cstdint>
#include <span>

#include "spectra/adjacency_matrix.h"

namespace kavenor {

// Fewest atoms for which the Fingerprint formula has its eigenvalues.
inline constexpr std::int32_t kFewestAtoms = 7;

// The Fingerprint of an ascending Spectrum W(1..n), n >= 7:
//   ((nearestInteger(W(1)) + nearestInteger(100 (s - nearestInteger(s))))
//     - W(1)) + ((W(n-5) + W(n-4)) + W(n-3)),  s = 10 (W(2) + W(7)),
// evaluated in exactly this order, one rounding per operation.
// n is spectrum.size().
double fingerprintOfSpectrum(std::span<const double> spectrum);

// Fills `spectrum` (`atoms` reals) from `matrix` (which is overwritten),
// using `workspace` (see solverWorkspace), and returns the Fingerprint. An
// atom count below 1 ends the run through the solver's argument check; one
// from 1 to 6 must not reach here.
double computeFingerprint(AdjacencyMatrix& matrix, std::int32_t atoms,
                          std::span<double> spectrum, std::span<double> workspace);

}  // namespace kavenor
