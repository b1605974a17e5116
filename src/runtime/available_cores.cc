/*
 * Counts the cores in the calling thread's affinity mask, with 1 as the floor.
 */
#include "runtime/available_cores.h"

#include <sched.h>

namespace kavenor {

unsigned availableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  int count = CPU_COUNT(&set);
  return count < 1 ? 1 : static_cast<unsigned>(count);
}

}  // namespace kavenor
