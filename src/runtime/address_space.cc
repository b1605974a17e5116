/*
 * Subtracts the pages listed first in /proc/self/statm from the soft RLIMIT_AS to get the room
 * left, and tunes malloc through mallopt.
 */
#include "runtime/address_space.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

namespace kavenor {

std::optional<std::uint64_t> addressSpaceLeft() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  unsigned long long pages = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return std::nullopt;
  const bool read = std::fscanf(statm, "%llu", &pages) == 1;
  std::fclose(statm);
  if (!read) return std::nullopt;
  const std::uint64_t mapped = pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  // Clamped at 0: a limit lowered below what is already mapped would wrap the unsigned difference
  // to a huge value.
  return limit.rlim_cur > mapped ? limit.rlim_cur - mapped : 0;
}

void keepAllocatorLean() {
  ::mallopt(M_ARENA_MAX, 2);
  ::mallopt(M_MMAP_THRESHOLD, 128 << 10);
}

}  // namespace kavenor
