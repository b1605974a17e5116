#include "records/run_stop.h"

#include <cstring>
#include <utility>

namespace kavenor {
namespace {

const char* standardText(StopCode code) {
  switch (code) {
    case StopCode::kAccess: return "permission to access file denied";
    case StopCode::kEndOfFile: return "end-of-file during read";
    case StopCode::kClose: return "CLOSE error";
    case StopCode::kMissingFile: return "file not found";
    case StopCode::kOpenFailure: return "open failure";
    case StopCode::kWrite: return "error during write";
    case StopCode::kRead: return "error during read";
    case StopCode::kNoDevice: return "no such device";
    case StopCode::kBadName: return "file name specification error";
    case StopCode::kSyntax: return "list-directed I/O syntax error";
    case StopCode::kConversion: return "input conversion error";
    case StopCode::kOutOfMemory: return "insufficient virtual memory";
    case StopCode::kSizeOverflow:
      return "Cannot allocate array - overflow on array size calculation.";
    case StopCode::kTooFewAtoms: return "too few atoms";
    case StopCode::kBadNeighbour: return "neighbour number out of range";
    case StopCode::kComputeRankLost: return "a compute rank of the job was lost";
    case StopCode::kResumeRefused: return "resume refused";
  }
  return "run-time stop";
}

bool isControlByte(unsigned char byte) { return byte < 32 || byte == 127; }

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
std::size_t utf8SequenceAt(const std::string& text, std::size_t at) {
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

// `name` with each control character shown as '?': C0 and DEL, a lone C1
// byte (0x80-0x9F outside a UTF-8 sequence, which 8-bit terminals obey), and
// the UTF-8 encoding of C1 (C2 80 to C2 9F) as one '?'. Other bytes stay.
std::string shownOnTerminal(const std::string& name) {
  std::string shown;
  for (std::size_t at = 0; at < name.size();) {
    auto byte = static_cast<unsigned char>(name[at]);
    std::size_t sequence = utf8SequenceAt(name, at);
    if (sequence == 2 && byte == 0xC2 && isC1Byte(static_cast<unsigned char>(name[at + 1]))) {
      shown += '?';
      at += 2;
    } else if (sequence != 0) {
      shown.append(name, at, sequence);
      at += sequence;
    } else {
      shown += isControlByte(byte) || isC1Byte(byte) ? '?' : name[at];
      ++at;
    }
  }
  return shown;
}

}  // namespace

RunStop::RunStop(StopCode code, std::string text, std::optional<StopPlace> place,
                 std::string system_text)
    : code_(code),
      text_(text.empty() ? standardText(code) : std::move(text)),
      place_(std::move(place)),
      system_text_(std::move(system_text)) {
  message_ = messageWithFile(place_ ? place_->file : "");
}

std::string RunStop::messageWithFile(const std::string& file) const {
  if (!place_) return text_;
  return text_ + ", unit " + std::to_string(place_->unit) + ", file " + file;
}

std::string RunStop::messageForTerminal() const {
  if (!place_) return message_;
  return messageWithFile(shownOnTerminal(place_->file));
}

void stopRun(StopCode code, int unit, const std::string& file,
             int system_error) {
  throw RunStop(code, "", StopPlace{unit, file},
                system_error != 0 ? std::strerror(system_error) : "");
}

void stopRunBecause(StopCode code, int unit, const std::string& file,
                    std::string reason) {
  throw RunStop(code, "", StopPlace{unit, file}, std::move(reason));
}

RunStop slotlessStop(StopCode code) { return RunStop(code, "", std::nullopt, ""); }

void stopRun(StopCode code) { throw slotlessStop(code); }

void stopRunWithMessage(StopCode code, std::string text) {
  throw RunStop(code, std::move(text), std::nullopt, "");
}

void stopRunWithMessage(StopCode code, std::string text, int unit,
                        const std::string& file) {
  throw RunStop(code, std::move(text), StopPlace{unit, file}, "");
}

}  // namespace kavenor
