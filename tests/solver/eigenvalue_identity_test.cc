// Each tuned build of the solver gives the very bits of the system's LAPACK
// for every eigenvalue of real isomers of every atom count at hand. The
// libraries are loaded side by side into this test, none linked, so each
// one's routines call only its own.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "solver_libraries.h"
#include "spectra/adjacency_matrix.h"
#include "support/matrix_graph_reader.h"
#include "records/string_source.h"
#include "support/temp_folder.h"
#include "runtime/file_slots.h"

namespace kavenor::testing {
namespace {

std::string described(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g (0x%016llx)", value,
                static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
  return text;
}

// Of the large sets every `stride`-th isomer is compared (and the last one);
// of the others every isomer. The whole runs of run_identity_test take all.
std::int32_t strideOf(const IsomerSet& set) {
  if (set.name == "C70") return 8;
  if (set.name == "C80") return 16;
  return 1;
}

// Compares `tuned` with `reference` on the sampled isomers of `set`; gives
// how many isomers were compared.
std::int32_t compareOnSet(const IsomerSet& set, std::int32_t stride, const LoadedSolver& tuned,
                          const LoadedSolver& reference) {
  StringSource graph(readFile(set.graph), unitOf(Slot::kInput), set.name);
  MatrixGraphReader reader;
  AdjacencyMatrix matrix(set.atoms);
  std::int32_t compared = 0;
  int differing = 0;
  for (std::int32_t isomer = 1; isomer <= set.isomers && differing < 5; ++isomer) {
    reader.readGraphBlock(graph, set.atoms, isomer, matrix);
    if ((isomer - 1) % stride != 0 && isomer != set.isomers) continue;
    const std::vector<double> expected = reference.eigenvalues(matrix);
    const std::vector<double> got = tuned.eigenvalues(matrix);
    ++compared;
    for (std::size_t k = 0; k < expected.size(); ++k) {
      if (std::bit_cast<std::uint64_t>(got[k]) != std::bit_cast<std::uint64_t>(expected[k])) {
        ADD_FAILURE() << set.name << " isomer " << isomer << ": W(" << k + 1 << ") is "
                      << described(got[k]) << " by " << tuned.name() << ", "
                      << described(expected[k]) << " by " << reference.name();
        ++differing;
        break;
      }
    }
  }
  return compared;
}

class EigenvalueIdentity : public ::testing::TestWithParam<SolverVariant> {};

TEST_P(EigenvalueIdentity, EveryEigenvalueHasTheBitsOfTheSystemSolver) {
  ASSERT_EQ(::dlsym(RTLD_DEFAULT, "dsyev_"), nullptr)
      << "a solver is linked into the test; the loaded ones would call its routines";
  if (GetParam().file == v3Solver().file && !loaderTakesV3()) {
    GTEST_SKIP() << "this processor has no x86-64-v3";
  }
  LoadedSolver reference(systemSolver());
  LoadedSolver tuned(GetParam());
  ASSERT_TRUE(reference.usable() && tuned.usable());
  for (const IsomerSet& set : shippedIsomerSets()) {
    const std::int32_t compared = compareOnSet(set, strideOf(set), tuned, reference);
    EXPECT_GE(compared, set.isomers / strideOf(set)) << set.name;
  }
}

INSTANTIATE_TEST_SUITE_P(TunedBuilds, EigenvalueIdentity,
                         ::testing::Values(baselineSolver(), v3Solver()),
                         [](const auto& info) {
                           return info.param.file == v3Solver().file ? std::string("x86_64_v3")
                                                                     : std::string("x86_64");
                         });

}  // namespace
}  // namespace kavenor::testing
