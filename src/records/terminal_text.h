// Text bound for a terminal: the bytes of a name must not drive it.
#pragma once

#include <string>
#include <string_view>

namespace kavenor {

// Promises:
// - every control character of `text` is shown as one '?': the C0 range
//   (below 0x20; LF kept when `keep_line_ends`), DEL (0x7F), a lone C1 byte
//   (0x80-0x9F outside a well-formed UTF-8 sequence, which 8-bit terminals
//   obey) and the UTF-8 form of C1 (C2 80 to C2 9F);
// - every other byte stays, so well-formed UTF-8 text is shown as written.
// Pure; the caller decides whether the text goes to a terminal.
std::string terminalSafe(std::string_view text, bool keep_line_ends = false);

}  // namespace kavenor
