// Spectra and Fingerprints of real cages through the linked eigensolver.
#include "spectra/spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "graph_fixtures.h"
#include "spectra/fingerprint.h"

namespace kavenor::testing {
namespace {

const double kRoot5 = std::sqrt(5.0);

TEST(Spectrum, DodecahedronHasItsKnownEigenvaluesInAscendingOrder) {
  AdjacencyMatrix matrix = readIsomer("C20.w0d", 20, 1);
  std::vector<double> spectrum = spectrumOf(matrix);
  std::vector<double> expected;
  const std::pair<double, int> eigenvalues[] = {
      {-kRoot5, 3}, {-2.0, 4}, {0.0, 4}, {1.0, 5}, {kRoot5, 3}, {3.0, 1}};
  for (auto [value, multiplicity] : eigenvalues) {
    expected.insert(expected.end(), multiplicity, value);
  }
  ASSERT_EQ(spectrum.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_NEAR(spectrum[k], expected[k], 1e-12) << "W(" << k + 1 << ")";
  }
}

#if defined(KAVENOR_SPECTRUM_BY_DSYEV)
// The eigenvectors are computed as well: the solver's path whose eigenvalues
// the Fingerprints are defined by (where DSYEV itself computes the spectra).
TEST(Spectrum, LeavesTheEigenvectorsInTheMatrix) {
  const AdjacencyMatrix cage = readIsomer("C20.w0d", 20, 1);
  AdjacencyMatrix vectors = readIsomer("C20.w0d", 20, 1);
  std::vector<double> spectrum = spectrumOf(vectors);
  for (std::int32_t k = 1; k <= 20; ++k) {
    double length = 0.0;
    double residual = 0.0;
    for (std::int32_t i = 1; i <= 20; ++i) {
      double image = 0.0;
      for (std::int32_t j = 1; j <= 20; ++j) image += cage.at(i, j) * vectors.at(j, k);
      residual = std::max(residual, std::fabs(image - spectrum[k - 1] * vectors.at(i, k)));
      length += vectors.at(i, k) * vectors.at(i, k);
    }
    EXPECT_NEAR(length, 1.0, 1e-12) << "column " << k;
    EXPECT_LT(residual, 1e-12) << "column " << k;
  }
}
#endif

TEST(Fingerprint, DodecahedronIsMinus36PlusTwoRootFive) {
  AdjacencyMatrix matrix = readIsomer("C20.w0d", 20, 1);
  std::vector<double> spectrum(20);
  CheckedArray<double> workspace = solverWorkspace(20);
  double fingerprint = computeFingerprint(matrix, 20, spectrum, workspace.span());
  EXPECT_NEAR(fingerprint, -36.0 + 2.0 * kRoot5, 1e-12);
  EXPECT_EQ(fingerprint, fingerprintOfSpectrum(spectrum));
}

// The formula as a reader of its definition writes it: long double sums in
// the written order and std::lround for the roundings, so that a wrong
// term, factor or rounding in the program's version shows.
double fingerprintByDefinition(const std::vector<double>& w) {
  const std::size_t n = w.size();
  const long double s = 10.0L * (static_cast<long double>(w[1]) + w[6]);
  const long double rounded_s = static_cast<long double>(std::lround(s));
  const long double f = 100.0L * (s - rounded_s);
  return static_cast<double>(static_cast<long double>(std::lround(w[0])) + std::lround(f) -
                             w[0] + w[n - 6] + w[n - 5] + w[n - 4]);
}

TEST(Fingerprint, IcosahedralC60AgreesWithTheFormulaAsDefined) {
  const std::int32_t n = 60;
  AdjacencyMatrix matrix = readIsomer("C60.w0d", n, 1754);
  std::vector<double> spectrum = spectrumOf(matrix);
  ASSERT_TRUE(std::is_sorted(spectrum.begin(), spectrum.end()));
  // Every atom has three neighbours: the largest eigenvalue is 3.
  EXPECT_NEAR(spectrum.back(), 3.0, 1e-12);
  const double fingerprint = fingerprintOfSpectrum(spectrum);
  EXPECT_NEAR(fingerprint, fingerprintByDefinition(spectrum), 1e-12);
  EXPECT_GT(fingerprint, 26.9);
  EXPECT_LT(fingerprint, 27.0);
}

// The block text of `matrix` with atom v renamed new_number[v]: records in
// the new vertex order, each naming the new numbers of its neighbours.
std::string renumberedBlock(const AdjacencyMatrix& matrix,
                            const std::vector<std::int32_t>& new_number) {
  const std::int32_t n = matrix.order();
  std::vector<std::int32_t> old_number(static_cast<std::size_t>(n) + 1);
  for (std::int32_t v = 1; v <= n; ++v) old_number[new_number[v]] = v;
  std::string text = "renumbered\n";
  for (std::int32_t u = 1; u <= n; ++u) {
    text += std::to_string(u);
    for (std::int32_t m = 1; m <= n; ++m) {
      if (matrix.at(old_number[u], m) == 1.0) {
        text += ' ';
        text += std::to_string(new_number[m]);
      }
    }
    text += "\n";
  }
  return text;
}

struct Isomer {
  const char* file;
  std::int32_t atoms;
  std::int32_t number;
};

TEST(Fingerprint, DoesNotDependOnTheNumberingOfTheAtoms) {
  const Isomer isomers[] = {{"C40.w0d", 40, 1},   {"C40.w0d", 40, 23},
                            {"C40.w0d", 40, 40},  {"C60.w0d", 60, 1},
                            {"C60.w0d", 60, 907}, {"C60.w0d", 60, 1754}};
  std::mt19937 random(20240611);
  for (const Isomer& isomer : isomers) {
    AdjacencyMatrix original = readIsomer(isomer.file, isomer.atoms, isomer.number);
    std::vector<std::int32_t> new_number(static_cast<std::size_t>(isomer.atoms) + 1);
    std::iota(new_number.begin() + 1, new_number.end(), 1);
    std::shuffle(new_number.begin() + 1, new_number.end(), random);
    AdjacencyMatrix renumbered =
        readBlockText(renumberedBlock(original, new_number), isomer.atoms);
    ASSERT_NE(digitRows(renumbered), digitRows(original));

    std::vector<double> w_original = spectrumOf(original);
    std::vector<double> w_renumbered = spectrumOf(renumbered);
    EXPECT_NEAR(fingerprintOfSpectrum(w_renumbered), fingerprintOfSpectrum(w_original), 1e-12)
        << isomer.file << " isomer " << isomer.number;
  }
}

}  // namespace
}  // namespace kavenor::testing
