// Text bound for a terminal: the bytes of file names must not drive it.
#pragma once

#include <string>

namespace kavenor {

// `text` with every control byte shown as '?': the C0 range (below 0x20,
// except the line end LF), DEL (0x7F), the C1 range 0x80-0x9F, and the
// UTF-8 forms of C1 (C2 80 to C2 9F, one '?' for the pair).
std::string terminalSafe(const std::string& text);

// `text` made terminalSafe when the descriptor `fd` is a terminal, as it is
// otherwise.
std::string shownOn(int fd, const std::string& text);

// Writes all of `text` to the descriptor `fd` (1 or 2), made terminalSafe
// when `fd` is a terminal and kept byte for byte otherwise (pipes, files).
// False when it cannot be written whole.
bool writeShown(int fd, const std::string& text);

}  // namespace kavenor
