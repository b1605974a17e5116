#include "solver_libraries.h"

#include <cstdio>
#include <memory>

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
  return {{"C20", dataPath("C20.w0d"), 20, 1},
          {"C40", dataPath("C40.w0d"), 40, 40},
          {"C60", dataPath("C60.w0d"), 60, 1812},
          {"C70", unpacked / "C70.w0d", 70, 8149},
          {"C80", unpacked / "C80.w0d", 80, 31924}};
}

}  // namespace kavenor::testing
