/*
 * Builds the full line before writing, so that one write call can carry it; short writes and
 * signal interruptions are resumed, other failures end it silently.
 */
#include "w0d/w0d_report.h"

#include <unistd.h>

#include <cerrno>

namespace kavenor {

void reportLine(const std::string& line) {
  const std::string text = "kavenor-w0d: " + line + "\n";
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return;  // nowhere left to say it
    done += static_cast<std::size_t>(wrote);
  }
}

}  // namespace kavenor
