/*
 * Both sources may return fewer bytes than asked for, so a caller reads on until it gets 0.
 */
#include "planar/byte_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kavenor::planar {

std::size_t DescriptorSource::read(char* into, std::size_t capacity) {
  for (;;) {
    const ssize_t got = ::read(descriptor_, into, capacity);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw SourceError{std::strerror(errno)};
  }
}

std::size_t MemorySource::read(char* into, std::size_t capacity) {
  std::size_t count = std::min(capacity, bytes_.size());
  if (piece_ != 0) count = std::min(count, piece_);
  // An empty view may hold a null pointer, which memcpy must not be given even for 0 bytes.
  if (count == 0) return 0;
  std::memcpy(into, bytes_.data(), count);
  bytes_.remove_prefix(count);
  return count;
}

}  // namespace kavenor::planar
