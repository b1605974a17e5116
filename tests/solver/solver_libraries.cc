#include "solver_libraries.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "support/temp_folder.h"

namespace kavenor::testing {

SolverVariant systemSolver() {
  return {"the system's LAPACK", std::filesystem::canonical(KAVENOR_SYSTEM_LAPACK), {}};
}

SolverVariant baselineSolver() {
  return {"the tuned x86-64 build", KAVENOR_SOLVER_BASELINE, {"--glibc-hwcaps-mask", "x86-64-v2"}};
}

SolverVariant v3Solver() { return {"the tuned x86-64-v3 build", KAVENOR_SOLVER_V3, {}}; }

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
    if (atoms == 38) sets.push_back({"C40", dataPath("C40.w0d"), 40, 40});
  }
  sets.push_back({"C60", dataPath("C60.w0d"), 60, 1812});
  sets.push_back({"C70", unpacked / "C70.w0d", 70, 8149});
  sets.push_back({"C80", unpacked / "C80.w0d", 80, 31924});
  return sets;
}

}  // namespace kavenor::testing
