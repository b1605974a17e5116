// The address space a process may still take under its limit (ulimit -v,
// as batch systems set it), and an allocator that reserves in proportion
// to what it uses.
#pragma once

#include <cstdint>
#include <optional>

namespace kavenor {

// The bytes of address space the process may still map: its limit
// (RLIMIT_AS) less what it maps now; none without a limit (or when it
// cannot be told).
std::optional<std::uint64_t> addressSpaceLeft();

// Keeps the allocator to two arenas: each further arena of a thread
// reserves 64 MiB of address space, which under a limit leaves no room
// for the run's own buffers although little of it is used. And maps every
// block of 128 KiB or more on its own, returned to the system when it is
// freed: without that the allocator raises the threshold after the first
// such block is freed, and buffers read ahead and freed while the tables
// grow stay in the heap between the tables' blocks (some 30 MB at the
// peak of a C120 pairing). Called at the start of main, before any thread
// starts.
void keepAllocatorLean();

}  // namespace kavenor
