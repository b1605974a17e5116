#include "solver_scaling_bench.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>
#include <cstdint>
#include <cstdio>
#include <string>

#include "spectra/adjacency_matrix.h"
#include "spectra/fingerprint_scratch.h"
#include "graph_set.h"
#include "stopwatch.h"
#include "support/matrix_ones.h"

namespace kavenor::bench {
namespace {

// A random cubic graph on an even number of atoms: a ring, and a random
// perfect matching of the atoms that avoids the ring's bonds. Like a
// fullerene's, its spectrum has few repeated eigenvalues, which the
// solver's cost depends on; a very regular graph would be cheaper. Returns
// the storage indices of its matrix's 1-entries.
std::vector<std::uint32_t> randomCubicGraph(std::int32_t atoms) {
  std::mt19937 random(static_cast<unsigned>(atoms));
  std::vector<std::int32_t> partner;
  for (bool fits = false; !fits;) {
    std::vector<std::int32_t> order(static_cast<std::size_t>(atoms));
    std::iota(order.begin(), order.end(), 1);
    std::shuffle(order.begin(), order.end(), random);
    partner.assign(static_cast<std::size_t>(atoms) + 1, 0);
    fits = true;
    for (std::size_t i = 0; i + 1 < order.size(); i += 2) {
      const std::int32_t a = order[i], b = order[i + 1];
      const std::int32_t gap = std::abs(a - b);
      if (gap == 1 || gap == atoms - 1) fits = false;
      partner[static_cast<std::size_t>(a)] = b;
      partner[static_cast<std::size_t>(b)] = a;
    }
  }
  AdjacencyMatrix matrix(atoms);
  for (std::int32_t k = 1; k <= atoms; ++k) {
    const std::int32_t next = k % atoms + 1;
    const std::int32_t previous = (k + atoms - 2) % atoms + 1;
    for (std::int32_t m : {next, previous, partner[static_cast<std::size_t>(k)]}) {
      matrix.at(k, m) = 1.0;
    }
  }
  return onesOf(matrix);
}

// The fastest of three rounds of `calls` Fingerprints, per call.
double secondsPerFingerprint(std::int32_t atoms, int calls) {
  const std::vector<std::uint32_t> ones = randomCubicGraph(atoms);
  FingerprintScratch scratch(atoms);
  double best = 0.0;
  for (int round = 0; round < 3; ++round) {
    const double seconds = secondsOf([&] {
      for (int c = 0; c < calls; ++c) scratch.fingerprintOf(ones);
    });
    if (round == 0 || seconds < best) best = seconds;
  }
  return best / calls;
}

struct IsomerSet {
  const char* name;
  std::int32_t atoms;
  double isomers;
};

constexpr IsomerSet kSets[] = {
    {"C100", 100, 285914.0}, {"C120", 120, 1674171.0}, {"C200", 200, 214127742.0}};
constexpr double kCoresPerNode = 15.0;

// Bytes of one isomer's graph block: a heading record of "0" and one record
// "%3d %3d %3d %3d" per atom, CR-less.
double blockBytes(std::int32_t atoms) { return 2.0 + 16.0 * atoms; }

// Seconds per Fingerprint on one core over the first isomers of a real set.
double secondsPerRealFingerprint(const GraphSet& set, std::int32_t count) {
  FingerprintScratch scratch(set.atoms);
  count = std::min(count, set.isomers);
  const double seconds = secondsOf([&] {
    for (std::int32_t i = 0; i < count; ++i) scratch.fingerprintOf(set.onesOf(i));
  });
  return seconds / count;
}

}  // namespace

void runSolverScalingBench(const GraphSet& real, double reading_bytes_per_second,
                           Summary& summary) {
  // Real fullerenes cost the solver more than random cubic graphs of their
  // size; the random ones scaled by the ratio at the real set's size stand
  // for the sets there are no files of.
  const double real_seconds = secondsPerRealFingerprint(real, 4000);
  const double calibration = real_seconds / secondsPerFingerprint(real.atoms, 200);
  std::printf("\n== One core: seconds per Fingerprint by atom count ==\n");
  std::printf("real %d-atom isomers: %.3f ms; random cubic graphs of that size are %.2f "
              "times cheaper, so the others are scaled by that\n",
              real.atoms, 1e3 * real_seconds, calibration);
  std::printf("%6s %14s %14s\n", "atoms", "cubic graph ms", "estimated ms");
  for (std::int32_t atoms : {60, 80, 100, 120, 200}) {
    const double seconds =
        secondsPerFingerprint(atoms, std::max(10, 4000000 / (atoms * atoms * atoms) * 10));
    std::printf("%6d %14.3f %14.3f\n", atoms, 1e3 * seconds, 1e3 * seconds * calibration);
    summary.addFigure("one core: ms per Fingerprint at " + std::to_string(atoms) +
                          " atoms (estimated)",
                      fixed(1e3 * seconds * calibration, 3));
  }
  std::printf("\n%5s %12s %12s %12s %14s\n", "set", "isomers", "core-hours", "node-hours",
              "cores fed");
  for (const IsomerSet& set : kSets) {
    const double seconds = secondsPerFingerprint(set.atoms, 20) * calibration;
    const double core_hours = set.isomers * seconds / 3600.0;
    const double fed = reading_bytes_per_second / blockBytes(set.atoms) * seconds;
    std::printf("%5s %12.0f %12.2f %12.2f %14.0f\n", set.name, set.isomers, core_hours,
                core_hours / kCoresPerNode, fed);
    summary.addFigure(std::string(set.name) + ": core-hours / node-hours (15 cores) / cores "
                                              "one rank 0 feeds",
                      fixed(core_hours, 2) + " / " + fixed(core_hours / kCoresPerNode, 2) +
                          " / " + fixed(fed, 0));
  }
}

}  // namespace kavenor::bench
