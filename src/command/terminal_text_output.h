// Text bound for a terminal: the bytes of file names must not drive it.
#pragma once

#include <string>

namespace kavenor {

// `text` made terminalSafe (records/terminal_text.h, line ends kept) when
// the descriptor `fd` is a terminal, as it is otherwise.
std::string shownOn(int fd, const std::string& text);

// Writes all of `text` to the descriptor `fd` (1 or 2), made terminalSafe
// when `fd` is a terminal and kept byte for byte otherwise (pipes, files).
// False when it cannot be written whole.
bool writeShown(int fd, const std::string& text);

}  // namespace kavenor
