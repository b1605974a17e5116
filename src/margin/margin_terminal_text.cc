/*
 * Writes text whole to a descriptor, filtering it first when that descriptor is a terminal.
 */
#include "margin/margin_terminal_text.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "records/terminal_text.h"

namespace kavenor {

std::string shownOn(int fd, const std::string& text) {
  return ::isatty(fd) == 1 ? terminalSafe(text, true) : text;
}

bool writeShown(int fd, const std::string& text) {
  const std::string bytes = shownOn(fd, text);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A result of zero counts as failure, since retrying it could loop forever; a short write
    // resumes at `done`.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace kavenor
