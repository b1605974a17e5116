/*
 * Repeats write until all bytes are out or a call fails for good, so the count returned is also
 * the offset of the first unwritten byte.
 */
#include "records/descriptor_write.h"

#include <unistd.h>

#include <cerrno>

namespace kavenor {

std::size_t writeFully(int fd, const char* bytes, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    ssize_t written = ::write(fd, bytes + done, length - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
  return done;
}

}  // namespace kavenor
