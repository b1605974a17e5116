/*
 * Describes each solver build as a name, a file and loader options, and opens a build inside the
 * test process to call its dsyev_ directly. The system's LAPACK heads the list, and the loader's
 * own help text decides whether the x86-64-v3 build joins it. A failed load leaves the routine
 * pointer null, so usable() must hold before eigenvalues(), which calls through it unchecked.
 */
#include "solver_libraries.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "support/temp_folder.h"

namespace kavenor::testing {

SolverVariant systemSolver() {
  return {"the system's LAPACK", std::filesystem::canonical(KAVENOR_SYSTEM_LAPACK), {}};
}

#if defined(KAVENOR_SOLVER_BASELINE)
// The mask lists the only hwcaps folders the loader may search, so x86-64-v3 is passed over.
SolverVariant baselineSolver() {
  return {"the tuned x86-64 build", KAVENOR_SOLVER_BASELINE, {"--glibc-hwcaps-mask", "x86-64-v2"}};
}

SolverVariant v3Solver() { return {"the tuned x86-64-v3 build", KAVENOR_SOLVER_V3, {}}; }
#endif

std::vector<SolverVariant> referenceSolvers() {
  // Stays first: the tests take the front entry as their reference.
  std::vector<SolverVariant> variants{systemSolver()};
#if defined(KAVENOR_SOLVER_BASELINE)
  variants.push_back(baselineSolver());
  if (loaderTakesV3()) variants.push_back(v3Solver());
#endif
  return variants;
}

LoadedSolver::LoadedSolver(const SolverVariant& variant) : name_(variant.name) {
  // RTLD_LOCAL keeps this library's symbols from resolving those of libraries loaded later.
  handle_ = ::dlopen(variant.file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    ADD_FAILURE() << "cannot load " << variant.file << ": " << ::dlerror();
    return;
  }
  dsyev_ = reinterpret_cast<Dsyev>(::dlsym(handle_, "dsyev_"));
  // dlsym also searches the library's dependencies, so dladdr confirms which file supplied dsyev_;
  // canonical paths let symlinks compare equal.
  Dl_info where{};
  if (dsyev_ == nullptr || ::dladdr(reinterpret_cast<void*>(dsyev_), &where) == 0 ||
      std::filesystem::canonical(where.dli_fname) != std::filesystem::canonical(variant.file)) {
    ADD_FAILURE() << "dsyev_ of " << variant.file << " is not that file's own";
    dsyev_ = nullptr;
  }
}

LoadedSolver::~LoadedSolver() {
  if (handle_ != nullptr) ::dlclose(handle_);
}

std::vector<double> LoadedSolver::eigenvalues(const double* matrix, int n, int& info) const {
  // DSYEV overwrites its matrix, so it gets a copy.
  std::vector<double> a(matrix, matrix + static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  std::vector<double> w(static_cast<std::size_t>(n));
  // The least DSYEV accepts, 59 for n = 20; n must be at least 1, as 0 would give -1.
  const int lwork = 3 * n - 1;
  std::vector<double> work(static_cast<std::size_t>(lwork));
  info = -1;
  // The trailing ones are the hidden lengths of the two Fortran character arguments.
  dsyev_("V", "U", &n, a.data(), &n, w.data(), work.data(), &lwork, &info, 1, 1);
  return w;
}

std::vector<double> LoadedSolver::eigenvalues(const AdjacencyMatrix& matrix) const {
  int info = 0;
  std::vector<double> w = eigenvalues(matrix.data(), matrix.order(), info);
  EXPECT_EQ(info, 0) << name_;
  return w;
}

std::string dynamicLoader() { return "/lib64/ld-linux-x86-64.so.2"; }

bool loaderTakesV3() {
  std::string command = dynamicLoader() + " --help";
  std::unique_ptr<FILE, int (*)(FILE*)> help(::popen(command.c_str(), "r"), ::pclose);
  if (!help) return false;
  std::string text;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, help.get())) > 0;) {
    text.append(buffer, got);
  }
  // The loader lists levels the processor lacks too, but without "(supported".
  return text.find("x86-64-v3 (supported") != std::string::npos;
}

std::vector<IsomerSet> shippedIsomerSets() {
  const std::filesystem::path unpacked = KAVENOR_UNPACKED_SETS;
  std::vector<IsomerSet> sets{{"C20", dataPath("C20.w0d"), 20, 1}};
  // The packed sets between C20 and C60 (there is no C22 fullerene).
  const std::pair<std::int32_t, std::int32_t> packed[] = {
      {24, 1},   {26, 1},   {28, 2},   {30, 3},   {32, 6},   {34, 6},   {36, 15},  {38, 17},
      {42, 45},  {44, 89},  {46, 116}, {48, 199}, {50, 271}, {52, 437}, {54, 580}, {56, 924},
      {58, 1205}};
  for (auto [atoms, isomers] : packed) {
    char name[16];
    std::snprintf(name, sizeof name, "C%d", static_cast<int>(atoms));
    sets.push_back({name, unpacked / (std::string(name) + ".w0d"), atoms, isomers});
    // Slipped in after C38 to keep the sets in order of size.
    if (atoms == 38) sets.push_back({"C40", dataPath("C40.w0d"), 40, 40});
  }
  sets.push_back({"C60", dataPath("C60.w0d"), 60, 1812});
  sets.push_back({"C70", unpacked / "C70.w0d", 70, 8149});
  sets.push_back({"C80", unpacked / "C80.w0d", 80, 31924});
  return sets;
}

}  // namespace kavenor::testing
