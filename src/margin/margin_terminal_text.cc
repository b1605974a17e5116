#include "margin/margin_terminal_text.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace kavenor {

std::string terminalSafe(const std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t k = 0; k < text.size(); ++k) {
    const auto byte = static_cast<unsigned char>(text[k]);
    const auto next = k + 1 < text.size() ? static_cast<unsigned char>(text[k + 1]) : 0;
    if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      shown += '?';
      ++k;
    } else if ((byte < 0x20 && byte != '\n') || (byte >= 0x7F && byte <= 0x9F)) {
      shown += '?';
    } else {
      shown += text[k];
    }
  }
  return shown;
}

std::string shownOn(int fd, const std::string& text) {
  return ::isatty(fd) == 1 ? terminalSafe(text) : text;
}

bool writeShown(int fd, const std::string& text) {
  const std::string bytes = shownOn(fd, text);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace kavenor
