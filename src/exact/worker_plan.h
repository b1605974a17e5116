// How many workers a run of kavenor-exact takes and how much it reads
// ahead: all cores and the full read-ahead, unless an address-space limit
// leaves room for less. A limit costs workers and read-ahead, not the run.
#pragma once

#include <cstdint>
#include <optional>

#include "exact/isomer_digests.h"

namespace kavenor::exact {

struct WorkerPlan {
  unsigned workers = 1;
  ReadingPlan reading;
};

// The plan for `cores` usable cores with `left` bytes of address space
// left under the process's limit (none: no limit). Half of what is left is
// kept for the digests; the other half pays for the workers (a stack, a
// share window and scratch, about 8 MiB each) and for the chunks of a
// graph file or of planar code read ahead (a few per worker), each made
// smaller before a worker is given up, down to one worker with small
// chunks.
WorkerPlan planWorkers(unsigned cores, std::optional<std::uint64_t> left);

}  // namespace kavenor::exact
