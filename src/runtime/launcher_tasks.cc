#include "runtime/launcher_tasks.h"

#include <cstdlib>
#include <string>

namespace kavenor {
namespace {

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
  for (const char* size : {"OMPI_COMM_WORLD_SIZE", "PMI_SIZE"}) {
    if (countIn(size) > 1) return true;
  }
  if (std::getenv("SLURM_PROCID") != nullptr && countIn("SLURM_STEP_NUM_TASKS") > 1) return true;
  for (const char* rank : {"OMPI_COMM_WORLD_RANK", "PMIX_RANK", "PMI_RANK", "SLURM_PROCID"}) {
    if (countIn(rank) > 0) return true;
  }
  return false;
}

}  // namespace kavenor
