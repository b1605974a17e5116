// The solver libraries that the identity tests compare, and the isomer sets
// they compare them on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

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

// A set of real isomers: the graph file and its counts.
struct IsomerSet {
  std::string name;
  std::filesystem::path graph;
  std::int32_t atoms = 0;
  std::int32_t isomers = 0;
};

// Every isomer set the repository ships, C20 to C80, in order of size.
std::vector<IsomerSet> shippedIsomerSets();

}  // namespace kavenor::testing
