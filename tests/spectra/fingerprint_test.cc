// The rounding to the nearest integer and the Fingerprint formula on crafted
// spectra whose every step can be followed by hand in exact binary values.
#include "spectra/fingerprint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <span>
#include <vector>

#include "spectra/nearest_integer.h"

namespace kavenor {
namespace {

struct RoundingCase {
  double x;
  std::int32_t expected;
};

TEST(NearestInteger, HalvesGoAwayFromZeroAfterOneRoundedAddition) {
  const RoundingCase cases[] = {
      {2.5, 3},
      {-2.5, -3},
      {-0.3, 0},
      {-0.0, 0},
      {0.0, 0},
      {0.5, 1},
      {-0.5, -1},
      // 0.5 + (0.5 - 2^-54) rounds up to 1.0 before the truncation.
      {std::nextafter(0.5, 0.0), 1},
      {-std::nextafter(0.5, 0.0), -1},
      // Below 2.5 the sum 2.9999999999999996 is exact and truncates to 2.
      {std::nextafter(2.5, 0.0), 2},
      {-36.05, -36},
      {49.5, 50},
      {-49.5, -50},
  };
  for (const RoundingCase& c : cases) {
    EXPECT_EQ(nearestInteger(c.x), c.expected) << "x = " << c.x;
  }
}

// A Spectrum and the Fingerprint worked out by hand from
// ((r1 + r2) - e) + S with e = W(1), s = 10 (W(2) + W(7)), t and r2 the
// rounded s and 100 (s - t), S = (W(n-5) + W(n-4)) + W(n-3).
struct FormulaCase {
  const char* what;
  std::vector<double> spectrum;
  double expected;
};

TEST(FingerprintOfSpectrum, FollowsTheFormulaStepByStep) {
  const FormulaCase cases[] = {
      // W(2) + W(7) = 1.25: s = 12.5, t = 13, f = -50, r2 = -50;
      // e = -0.75, r1 = -1; S = 1.5 + 2 + 2.5 = 6.
      // ((-1 - 50) + 0.75) + 6 = -44.25.
      {"W(2) + W(7) = 1.25",
       {-0.75, 0.25, 0.25, 0.5, 0.5, 0.75, 1.0, 1.5, 2.0, 2.5, 3.0, 3.25, 4.0},
       -44.25},
      // W(2) + W(7) = -1.25: s = -12.5, t = -13, f = 50, r2 = 50;
      // e = -2.5, r1 = -3; S = 0.5 + 1 + 1.25 = 2.75.
      // ((-3 + 50) + 2.5) + 2.75 = 52.25.
      {"W(2) + W(7) = -1.25",
       {-2.5, -1.0, -0.75, -0.5, -0.5, -0.25, -0.25, 0.5, 1.0, 1.25, 2.0, 2.0,
        3.0},
       52.25},
      // n = 7: S = (W(2) + W(3)) + W(4) = 0.25 and W(7) is the largest.
      // e = -1.5, r1 = -2; s = 10 (-0.5 + 2.03125) = 15.3125, t = 15,
      // f = 31.25, r2 = 31. ((-2 + 31) + 1.5) + 0.25 = 30.75.
      {"seven atoms", {-1.5, -0.5, 0.25, 0.5, 0.75, 1.0, 2.03125}, 30.75},
      // The sum first, then the product: -2 + 3.0095 is exact, and times 10
      // it is just above 10.095, so t = 10, f = 9.50000000000006, r2 = 10.
      // (-20 + 30.095 would fall just below 10.095 and give r2 = 9.)
      // e = -2, r1 = -2; S = 3.25 + 3.5 + 3.75 = 10.5.
      // ((-2 + 10) + 2) + 10.5 = 20.5.
      {"s = (W(2) + W(7)) x 10",
       {-2.0, -2.0, 0.0, 0.0, 0.0, 0.0, 3.0095, 3.25, 3.5, 3.75, 4.0, 4.0, 4.0},
       20.5},
      // The difference first, then the product: s = 10 (-2 + 3.0055) falls
      // just below 10.055, s - 10 is exact and times 100 is just below 5.5,
      // so r2 = 5. (100 s - 1000 would round to 5.5 itself and give 6.)
      // e = -2, r1 = -2; S = 10.5. ((-2 + 5) + 2) + 10.5 = 15.5.
      {"f = (s - t) x 100",
       {-2.0, -2.0, 0.0, 0.0, 0.0, 0.0, 3.0055, 3.25, 3.5, 3.75, 4.0, 4.0, 4.0},
       15.5},
      // e = -0.6, r1 = -1; s = -6, t = -6, r2 = 0; S = 0.2. Minus e first:
      // -1 + 0.6 is the double -0.4, and -0.4 + 0.2 the double -0.2, while
      // (-1 + 0.2) + 0.6 would be -0.20000000000000007.
      {"minus e, then plus S",
       {-0.6, -0.6, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.2, 3.0, 3.0, 3.0},
       -0.2},
      // All rounded terms 0, so the Fingerprint is S alone, accumulated in
      // order: (0.1 + 0.2) + 0.3 is the double just above 0.6, while
      // 0.1 + (0.2 + 0.3) or (0.3 + 0.2) + 0.1 would be 0.6 itself.
      {"S summed from W(n-5) on",
       {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.1, 0.2, 0.3, 0.5, 0.75, 1.0},
       std::nextafter(0.6, 1.0)},
  };
  for (const FormulaCase& c : cases) {
    EXPECT_EQ(fingerprintOfSpectrum(c.spectrum), c.expected)
        << c.what;
  }
}

TEST(FingerprintOfSpectrum, ReadsOnlyItsSixEigenvalues) {
  const std::int32_t n = 13;
  std::vector<double> spectrum(n, std::numeric_limits<double>::quiet_NaN());
  const int used[] = {1, 2, 7, n - 5, n - 4, n - 3};
  const double values[] = {-0.75, 0.25, 1.0, 1.5, 2.0, 2.5};
  for (int i = 0; i < 6; ++i) spectrum[used[i] - 1] = values[i];
  // The same six values as the first hand-worked case above.
  EXPECT_EQ(fingerprintOfSpectrum(spectrum), -44.25);
}

TEST(FingerprintOfSpectrum, RefusesFewerThanSevenEigenvalues) {
  const double spectrum[6] = {-2.0, -1.0, 0.0, 0.5, 1.0, 2.0};
  for (std::int32_t atoms = 1; atoms < kFewestAtoms; ++atoms) {
    EXPECT_THROW(fingerprintOfSpectrum(std::span<const double>(spectrum, atoms)),
                 std::logic_error)
        << atoms << " atoms";
  }
}

}  // namespace
}  // namespace kavenor
