// Writing bytes to a file descriptor in full.
#pragma once

#include <cstddef>

namespace kavenor {

// Writes the `length` bytes at `bytes` to `fd`, going on after interrupted
// and partial writes. Returns how many were written: `length`, or fewer
// when a write fails (errno then tells why). Async-signal-safe.
std::size_t writeFully(int fd, const char* bytes, std::size_t length);

}  // namespace kavenor
