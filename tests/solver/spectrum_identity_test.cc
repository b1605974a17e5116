// The program's eigenvalues (computeSpectrum, and every lane width of
// SpectrumBatch) have the bits of DSYEV('V', 'U') of each reference
// library loaded side by side (the system's LAPACK, and the tuned builds
// where this build has them): on every isomer of every shipped set, and on
// matrices that take the solver's rare branches.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "records/string_source.h"
#include "runtime/file_slots.h"
#include "solver_libraries.h"
#include "spectra/adjacency_matrix.h"
#include "spectra/spectrum.h"
#include "spectra/spectrum_batch.h"
#include "support/matrix_graph_reader.h"
#include "support/temp_folder.h"

namespace kavenor::testing {
namespace {

// The sanitizers' and debug builds compute far slower: they compare a
// sample of the sets of more than 200 isomers (every isomer of the others)
// and random graphs of up to 110 atoms.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || !defined(NDEBUG)
constexpr std::int32_t kLargeSetStride = 61;
constexpr int kMostRandomAtoms = 110;
#else
constexpr std::int32_t kLargeSetStride = 1;
constexpr int kMostRandomAtoms = 400;
#endif

// Equal bits; any NaN equals any NaN (their payloads and signs follow the
// order of operands in each compiled program).
bool sameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) ||
         (std::isnan(a) && std::isnan(b));
}

std::string described(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g (0x%016llx)", value,
                static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
  return text;
}

// A square column-major matrix and a name for messages.
struct Case {
  std::string name;
  int n = 0;
  std::vector<double> a;
  double& at(int i, int j) { return a[static_cast<std::size_t>(j) * n + i]; }  // from 0
};

Case emptyCase(std::string name, int n) {
  return {std::move(name), n, std::vector<double>(static_cast<std::size_t>(n) * n, 0.0)};
}

std::vector<double> programSpectrum(const Case& c) {
  std::vector<double> a = c.a;
  std::vector<double> w(static_cast<std::size_t>(c.n));
  CheckedArray<double> workspace = solverWorkspace(c.n);
  computeSpectrum(a.data(), c.n, w.data(), workspace.data());
  return w;
}

// What differs between `got` and `expected` (empty when nothing).
std::string difference(const std::string& what, const std::vector<double>& got,
                       const std::string& by, const std::vector<double>& expected) {
  for (std::size_t k = 0; k < expected.size(); ++k) {
    if (!sameBits(got[k], expected[k])) {
      return what + ": W(" + std::to_string(k + 1) + ") is " + described(got[k]) +
             " by the program, " + described(expected[k]) + " by " + by;
    }
  }
  return "";
}

// The loaded reference libraries, once for the whole test program.
const std::vector<std::unique_ptr<LoadedSolver>>& references() {
  static const auto* loaded = [] {
    auto* solvers = new std::vector<std::unique_ptr<LoadedSolver>>;
    for (const SolverVariant& variant : referenceSolvers()) {
      solvers->push_back(std::make_unique<LoadedSolver>(variant));
    }
    return solvers;
  }();
  return *loaded;
}

std::vector<int> availableWidths() {
  std::vector<int> widths;
  for (int width : kLaneWidths) {
    if (laneWidthAvailable(width)) widths.push_back(width);
  }
  return widths;
}

// Compares a group of matrices of one order: each against every reference
// (eigenvalues, and through the batch the solver's info), and every lane
// width's batches (the last one a tail where the group does not fill it)
// against the one-matrix path. Gives the first differences found.
std::vector<std::string> compareGroup(const std::vector<Case>& group) {
  std::vector<std::string> found;
  std::vector<std::vector<double>> own;
  std::vector<std::vector<int>> infos;
  for (const Case& c : group) {
    own.push_back(programSpectrum(c));
    infos.emplace_back();
    for (const auto& reference : references()) {
      int info = 0;
      const std::vector<double> expected = reference->eigenvalues(c.a.data(), c.n, info);
      infos.back().push_back(info);
      std::string why = difference(c.name, own.back(), reference->name(), expected);
      if (!why.empty()) found.push_back(why);
    }
  }
  const int n = group.front().n;
  for (const Case& c : group) {
    if (c.n != n) found.push_back(c.name + ": not of the group's order");
  }
  if (!found.empty()) return found;
  for (int width : availableWidths()) {
    SpectrumBatch batch(n, width);
    for (std::size_t first = 0; first < group.size(); first += static_cast<std::size_t>(width)) {
      const int count = static_cast<int>(std::min<std::size_t>(width, group.size() - first));
      for (int k = 0; k < count; ++k) batch.setMatrix(k, group[first + k].a.data());
      batch.compute(count);
      for (int k = 0; k < count; ++k) {
        std::vector<double> lanes(static_cast<std::size_t>(n));
        batch.spectrum(k, lanes);
        const Case& c = group[first + k];
        const std::string what = c.name + " in lane " + std::to_string(k) + " of " +
                                 std::to_string(count) + ", " + std::to_string(width) + " wide";
        std::string why = difference(what, lanes, "the one-matrix path", own[first + k]);
        if (!why.empty()) found.push_back(why);
        if (batch.info(k) != infos[first + k].front()) {
          found.push_back(what + ": info " + std::to_string(batch.info(k)) + ", DSYEV's " +
                          std::to_string(infos[first + k].front()));
        }
      }
    }
  }
  return found;
}

// --- Every isomer of the shipped sets --------------------------------------

std::vector<IsomerSet> everySet() {
  std::vector<IsomerSet> sets = shippedIsomerSets();
  sets.push_back({"C100-collisions", dataPath("C100-collisions.w0d"), 100, 4});
  return sets;
}

// Compares the isomers of `set` (every `stride`-th and the last) in groups
// of 8 consecutive ones on several threads; gives the isomers compared.
std::int32_t compareSet(const IsomerSet& set, std::int32_t stride,
                        std::vector<std::string>& failures) {
  StringSource graph(readFile(set.graph), unitOf(Slot::kInput), set.name);
  MatrixGraphReader reader;
  AdjacencyMatrix matrix(set.atoms);
  std::vector<std::vector<Case>> groups(1);
  std::int32_t taken = 0;
  for (std::int32_t isomer = 1; isomer <= set.isomers; ++isomer) {
    reader.readGraphBlock(graph, set.atoms, isomer, matrix);
    if ((isomer - 1) % stride != 0 && isomer != set.isomers) continue;
    if (groups.back().size() == 8) groups.emplace_back();
    groups.back().push_back({set.name + " isomer " + std::to_string(isomer), set.atoms,
                             std::vector<double>(matrix.data(), matrix.data() + matrix.order() *
                                                                                   matrix.order())});
    ++taken;
  }
  std::atomic<std::size_t> next{0};
  std::mutex lock;
  auto work = [&] {
    for (std::size_t g; (g = next++) < groups.size();) {
      std::vector<std::string> found = compareGroup(groups[g]);
      std::lock_guard<std::mutex> hold(lock);
      for (auto& why : found) {
        if (failures.size() < 10) failures.push_back(std::move(why));
      }
    }
  };
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  return taken;
}

TEST(SpectrumIdentity, EveryIsomerOfEveryShippedSetHasTheReferenceBits) {
  ASSERT_EQ(::dlsym(RTLD_DEFAULT, "dsyev_"), nullptr)
      << "a solver is linked into the test; the loaded ones would call its routines";
  for (const auto& reference : references()) ASSERT_TRUE(reference->usable());
  std::vector<std::string> failures;
  for (const IsomerSet& set : everySet()) {
    const std::int32_t stride = set.isomers > 200 ? kLargeSetStride : 1;
    const std::int32_t compared = compareSet(set, stride, failures);
    EXPECT_GE(compared, set.isomers / stride) << set.name;
  }
  for (const std::string& why : failures) ADD_FAILURE() << why;
}

// --- The rare branches -----------------------------------------------------

// A random cubic graph of n atoms (n even): the pairing of 3n half-edges,
// drawn again until it has no loop and no double bond.
Case randomCubic(int n, std::mt19937& random) {
  for (;;) {
    std::vector<int> ends(static_cast<std::size_t>(3 * n));
    for (int k = 0; k < 3 * n; ++k) ends[static_cast<std::size_t>(k)] = k / 3;
    std::shuffle(ends.begin(), ends.end(), random);
    Case c = emptyCase("random cubic graph of " + std::to_string(n) + " atoms", n);
    bool simple = true;
    for (std::size_t k = 0; k < ends.size() && simple; k += 2) {
      const int u = ends[k], v = ends[k + 1];
      simple = u != v && c.at(u, v) == 0.0;
      c.at(u, v) = c.at(v, u) = 1.0;
    }
    if (simple) return c;
  }
}

// Two graphs side by side, the atoms of both mixed by `random`: no bond
// joins them, so the tridiagonal form splits.
Case disjointUnion(const Case& first, const Case& second, std::mt19937& random) {
  const int n = first.n + second.n;
  std::vector<int> place(static_cast<std::size_t>(n));
  std::iota(place.begin(), place.end(), 0);
  std::shuffle(place.begin(), place.end(), random);
  Case c = emptyCase(first.name + " beside " + second.name, n);
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      double value = 0.0;
      if (i < first.n && j < first.n) value = first.a[static_cast<std::size_t>(j) * first.n + i];
      if (i >= first.n && j >= first.n) {
        value = second.a[static_cast<std::size_t>(j - first.n) * second.n + (i - first.n)];
      }
      c.at(place[i], place[j]) = value;
    }
  }
  return c;
}

Case pathGraph(int n) {
  Case c = emptyCase("path of " + std::to_string(n), n);
  for (int k = 0; k + 1 < n; ++k) c.at(k, k + 1) = c.at(k + 1, k) = 1.0;
  return c;
}

Case completeGraph(int n) {
  Case c = emptyCase("complete graph of " + std::to_string(n), n);
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) c.at(i, j) = i == j ? 0.0 : 1.0;
  }
  return c;
}

Case hypercube(int dimension) {
  const int n = 1 << dimension;
  Case c = emptyCase("hypercube of dimension " + std::to_string(dimension), n);
  for (int v = 0; v < n; ++v) {
    for (int bit = 0; bit < dimension; ++bit) c.at(v, v ^ (1 << bit)) = 1.0;
  }
  return c;
}

Case starGraph(int n) {
  Case c = emptyCase("star of " + std::to_string(n), n);
  for (int k = 1; k < n; ++k) c.at(0, k) = c.at(k, 0) = 1.0;
  return c;
}

// As a graph file gives them: bonds named by one atom only, in the upper
// triangle or the lower one, some atoms naming themselves.
Case oneSidedBonds(int n, std::mt19937& random) {
  Case c = emptyCase("one-sided bonds of " + std::to_string(n), n);
  std::uniform_int_distribution<int> atom(0, n - 1);
  for (int k = 0; k < 3 * n / 2; ++k) c.at(atom(random), atom(random)) = 1.0;
  return c;
}

// Diagonal entries of both zeros and `other` elsewhere on the diagonal.
Case signedZeros(int n, double other) {
  Case c = emptyCase("zeros of both signs beside " + std::to_string(other) + ", " +
                         std::to_string(n),
                     n);
  for (int k = 0; k < n; ++k) c.at(k, k) = k % 3 == 0 ? -0.0 : k % 3 == 1 ? 0.0 : other;
  return c;
}

// `base` with every entry multiplied by `factor`, and `extra` at (0, n - 1)
// and (n - 1, 0): the scalings of DSYEV and DSTEQR, and DLARFG's rescaling
// of a tiny reflector.
Case scaled(const Case& base, double factor, double extra, const std::string& why) {
  Case c = base;
  c.name = base.name + ", " + why;
  for (double& value : c.a) value *= factor;
  if (extra != 0.0) c.at(0, c.n - 1) = c.at(c.n - 1, 0) = extra;
  return c;
}

void expectSameBits(const std::vector<Case>& group) {
  for (const std::string& why : compareGroup(group)) ADD_FAILURE() << why;
}

TEST(SpectrumIdentity, RandomCubicGraphsFrom20To400Atoms) {
  std::mt19937 random(24);
  for (int n : {20, 38, 56, 74, 92, 110, 200, 290, 400}) {
    if (n > kMostRandomAtoms) break;
    std::vector<Case> group;
    for (int k = 0; k < 3; ++k) group.push_back(randomCubic(n, random));
    expectSameBits(group);
  }
}

TEST(SpectrumIdentity, SplitTridiagonalFormsAndExactZeros) {
  std::mt19937 random(7);
  const Case cage = randomCubic(20, random);
  std::vector<Case> group{disjointUnion(cage, cage, random),
                          disjointUnion(cage, randomCubic(20, random), random),
                          disjointUnion(pathGraph(13), pathGraph(27), random),
                          disjointUnion(starGraph(9), completeGraph(31), random),
                          emptyCase("no bonds", 40),
                          disjointUnion(pathGraph(2), randomCubic(38, random), random),
                          oneSidedBonds(40, random),
                          oneSidedBonds(40, random),
                          pathGraph(40),
                          starGraph(40)};
  expectSameBits(group);
}

TEST(SpectrumIdentity, RepeatedEigenvalues) {
  std::mt19937 random(3);
  const Case cube = hypercube(5);
  std::vector<Case> group{cube, completeGraph(32), disjointUnion(hypercube(4), hypercube(4), random),
                          disjointUnion(completeGraph(16), completeGraph(16), random)};
  expectSameBits(group);
  expectSameBits({hypercube(7), completeGraph(128)});
}

TEST(SpectrumIdentity, ZeroEigenvaluesOfBothSigns) {
  std::mt19937 random(5);
  std::vector<Case> group{signedZeros(24, 0.0), signedZeros(24, 1.0), signedZeros(24, -1.0),
                          starGraph(24), disjointUnion(starGraph(12), signedZeros(12, -0.0), random),
                          emptyCase("no bonds", 24)};
  expectSameBits(group);
}

TEST(SpectrumIdentity, OneAndTwoAtoms) {
  std::vector<Case> one;
  for (double value : {0.0, -0.0, 1.0, -3.5}) {
    Case c = emptyCase("one atom of " + std::to_string(value), 1);
    c.at(0, 0) = value;
    one.push_back(c);
  }
  expectSameBits(one);
  std::vector<Case> two;
  const double entries[][3] = {{0, 1, 0}, {1, 1, 0}, {0, 0, 0}, {1, 0, 1}, {-0.0, 1, -0.0}, {1, 1, 1}};
  for (const auto& entry : entries) {
    Case c = emptyCase("two atoms", 2);
    c.at(0, 0) = entry[0];
    c.at(0, 1) = c.at(1, 0) = entry[1];
    c.at(1, 1) = entry[2];
    two.push_back(c);
  }
  expectSameBits(two);
}

TEST(SpectrumIdentity, ScaledMatricesAndTinyReflectors) {
  std::mt19937 random(11);
  const Case cage = randomCubic(30, random);
  std::vector<Case> group{scaled(cage, 1e300, 0.0, "entries near overflow"),
                          scaled(cage, 1e-300, 0.0, "entries near underflow"),
                          scaled(cage, 1e-150, 0.0, "a block below DSTEQR's safe minimum"),
                          scaled(cage, 1e-300, 1.0, "tiny reflectors"),
                          scaled(cage, 1e-310, 1.0, "subnormal entries"),
                          cage};
  expectSameBits(group);
}

// Infinities and NaNs: the iteration does not converge and the eigenvalues
// come as DSTEQR leaves them, unsorted, with its info.
TEST(SpectrumIdentity, NonConvergenceLeavesTheReferenceValuesUnsorted) {
  std::mt19937 random(13);
  const Case cage = randomCubic(20, random);
  Case nan = cage;
  nan.name = "a NaN entry";
  nan.at(3, 7) = nan.at(7, 3) = std::nan("");
  Case infinite = cage;
  infinite.name = "an infinite entry";
  infinite.at(0, 0) = INFINITY;
  expectSameBits({nan, infinite, cage});
  int info = 0;
  references().front()->eigenvalues(nan.a.data(), nan.n, info);
  EXPECT_GT(info, 0) << "the NaN case is no longer one of non-convergence";
}

}  // namespace
}  // namespace kavenor::testing
