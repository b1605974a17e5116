#include "runtime/launcher_tasks.h"

#include <cstdlib>

namespace kavenor {
namespace {

enum class Says {
  kTaskCount,   // how many tasks the launcher started
  kTaskNumber,  // which of them this process is, from 0
};

struct LauncherVariable {
  const char* name;
  Says says;
  bool mpi;           // set by MPI's process managers only
  bool with_procid;   // a count that speaks only beside SLURM_PROCID
};

// Every variable of a launcher that these questions read.
constexpr LauncherVariable kLauncherVariables[] = {
    {"OMPI_COMM_WORLD_SIZE", Says::kTaskCount, true, false},
    {"PMI_SIZE", Says::kTaskCount, true, false},
    {"SLURM_STEP_NUM_TASKS", Says::kTaskCount, false, true},
    {"OMPI_COMM_WORLD_RANK", Says::kTaskNumber, false, false},
    {"PMIX_RANK", Says::kTaskNumber, true, false},
    {"PMI_RANK", Says::kTaskNumber, true, false},
    {"SLURM_PROCID", Says::kTaskNumber, false, false},
};

// The value of the variable `name` as a count, or 0 when it is not set or
// not a number.
long countIn(const char* name) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return *end == '\0' ? value : 0;
}

}  // namespace

bool startedAsOneOfSeveralTasks() {
  for (const LauncherVariable& variable : kLauncherVariables) {
    if (variable.with_procid && std::getenv("SLURM_PROCID") == nullptr) continue;
    const long value = countIn(variable.name);
    if (variable.says == Says::kTaskCount ? value > 1 : value > 0) return true;
  }
  return false;
}

bool startedByMpiLauncher() {
  for (const LauncherVariable& variable : kLauncherVariables) {
    if (variable.mpi && std::getenv(variable.name) != nullptr) return true;
  }
  return false;
}

}  // namespace kavenor
