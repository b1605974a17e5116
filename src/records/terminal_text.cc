#include "records/terminal_text.h"

#include <cstddef>

namespace kavenor {
namespace {

bool isControlByte(unsigned char byte, bool keep_line_ends) {
  return (byte < 32 && !(keep_line_ends && byte == '\n')) || byte == 127;
}

bool isC1Byte(unsigned char byte) { return byte >= 0x80 && byte <= 0x9F; }

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The range that the byte after a UTF-8 lead byte must fall in: narrower
// than 80-BF after E0, ED, F0 and F4, which keeps out overlong forms,
// surrogates and values beyond U+10FFFF.
bool secondByteFits(unsigned char lead, unsigned char second) {
  switch (lead) {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return isContinuation(second);
  }
}

// The length of the well-formed UTF-8 sequence of two to four bytes that
// starts at `at`, or 0 when none starts there.
std::size_t utf8SequenceAt(std::string_view text, std::size_t at) {
  auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
  if (length == 0 || at + length > text.size()) return 0;
  if (!secondByteFits(lead, static_cast<unsigned char>(text[at + 1]))) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!isContinuation(static_cast<unsigned char>(text[at + i]))) return 0;
  }
  return length;
}

}  // namespace

std::string terminalSafe(std::string_view name, bool keep_line_ends) {
  std::string shown;
  for (std::size_t at = 0; at < name.size();) {
    auto byte = static_cast<unsigned char>(name[at]);
    std::size_t sequence = utf8SequenceAt(name, at);
    if (sequence == 2 && byte == 0xC2 && isC1Byte(static_cast<unsigned char>(name[at + 1]))) {
      shown += '?';
      at += 2;
    } else if (sequence != 0) {
      shown.append(name.substr(at, sequence));
      at += sequence;
    } else {
      shown += isControlByte(byte, keep_line_ends) || isC1Byte(byte) ? '?' : name[at];
      ++at;
    }
  }
  return shown;
}

}  // namespace kavenor
