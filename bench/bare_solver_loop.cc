#include "bare_solver_loop.h"

#include <atomic>
#include <thread>
#include <vector>

#include "spectra/spectrum.h"
#include "stopwatch.h"

namespace kavenor::bench {
namespace {

void solveShare(const GraphSet& set, std::atomic<std::int32_t>& next, SpectrumCall solve) {
  AdjacencyMatrix matrix(set.atoms);
  CheckedArray<double> spectrum(extentOf(set.atoms));
  CheckedArray<double> workspace = solverWorkspace(set.atoms);
  for (std::int32_t i = next++; i < set.isomers; i = next++) {
    set.fillMatrix(i, matrix);
    solve(matrix.data(), set.atoms, spectrum.data(), workspace.data());
  }
}

}  // namespace

double bareSolverSeconds(const GraphSet& set, unsigned threads, SpectrumCall solve) {
  if (solve == nullptr) solve = computeSpectrum;
  std::atomic<std::int32_t> next{0};
  return secondsOf([&] {
    // One thread is the calling one, as the one-worker branch runs there:
    // both then run on the same core, whose speed may differ from others'.
    if (threads == 1) {
      solveShare(set, next, solve);
      return;
    }
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
      pool.emplace_back([&] { solveShare(set, next, solve); });
    }
    for (std::thread& thread : pool) thread.join();
  });
}

}  // namespace kavenor::bench
