// The solver libraries that the identity tests compare, and the isomer sets
// they compare them on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "spectra/adjacency_matrix.h"

namespace kavenor::testing {

// One build of the solver: a name for messages and the file the dynamic
// loader is to load.
struct SolverVariant {
  std::string name;
  std::filesystem::path file;
  // The loader options that make it load `file` for the program (passed to
  // the loader run as a program), empty for its own choice.
  std::vector<std::string> loader_options;
};

// Test names and messages show a variant by its name.
inline void PrintTo(const SolverVariant& variant, std::ostream* out) { *out << variant.name; }

// The system's LAPACK (the reference the others must match), its true file.
SolverVariant systemSolver();
// The tuned library's baseline x86-64 build; the loader takes it when told
// to skip the x86-64-v3 folder.
SolverVariant baselineSolver();
// The tuned library's x86-64-v3 build, the loader's own choice where the
// processor has x86-64-v3.
SolverVariant v3Solver();

// Whether the dynamic loader of this machine takes x86-64-v3 libraries, as
// it says itself.
bool loaderTakesV3();

// The dynamic loader run as a program (the x86-64 one).
std::string dynamicLoader();

// The variants this build can compare against, loadable on this processor:
// the system's LAPACK, then the tuned builds where there are any.
std::vector<SolverVariant> referenceSolvers();

// A solver library loaded for the calling test alone, none linked, so that
// its routines call only its own; a failure to load is a test failure.
class LoadedSolver {
 public:
  explicit LoadedSolver(const SolverVariant& variant);
  ~LoadedSolver();
  LoadedSolver(const LoadedSolver&) = delete;
  LoadedSolver& operator=(const LoadedSolver&) = delete;

  bool usable() const { return dsyev_ != nullptr; }
  const std::string& name() const { return name_; }

  // The eigenvalues of the n x n column-major `matrix` as the program asks
  // for them (vectors too, upper triangle, the workspace of 3n - 1), with
  // the solver's info. May be called from several threads at once.
  std::vector<double> eigenvalues(const double* matrix, int n, int& info) const;
  // The same for a matrix whose info must be 0.
  std::vector<double> eigenvalues(const AdjacencyMatrix& matrix) const;

 private:
  using Dsyev = void (*)(const char*, const char*, const int*, double*, const int*, double*,
                         double*, const int*, int*, std::size_t, std::size_t);
  std::string name_;
  void* handle_ = nullptr;
  Dsyev dsyev_ = nullptr;
};

// A set of real isomers: the graph file and its counts.
struct IsomerSet {
  std::string name;
  std::filesystem::path graph;
  std::int32_t atoms = 0;
  std::int32_t isomers = 0;
};

// Every isomer set the repository ships, C20 to C80, in order of size (not
// the collisions of C100).
std::vector<IsomerSet> shippedIsomerSets();

}  // namespace kavenor::testing
