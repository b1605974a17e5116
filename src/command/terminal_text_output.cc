/*
 * Makes text safe for display only if the descriptor is a terminal; writeShown compares the count
 * written with the converted length, not the original.
 */
#include "command/terminal_text_output.h"

#include <unistd.h>

#include <cstddef>

#include "records/descriptor_write.h"
#include "records/terminal_text.h"

namespace kavenor {

std::string shownOn(int fd, const std::string& text) {
  return ::isatty(fd) == 1 ? terminalSafe(text, true) : text;
}

bool writeShown(int fd, const std::string& text) {
  const std::string bytes = shownOn(fd, text);
  return writeFully(fd, bytes.data(), bytes.size()) == bytes.size();
}

}  // namespace kavenor
