// The program's single way of failing: a run-time stop.
#pragma once

#include <exception>
#include <optional>
#include <string>

namespace kavenor {

// Error numbers of the run-time stops; each is also the exit status.
enum class StopCode : int {
  kAccess = 9,
  kEndOfFile = 24,
  kClose = 28,
  kMissingFile = 29,
  kOpenFailure = 30,
  kWrite = 38,
  kRead = 39,
  kOutOfMemory = 41,
  kNoDevice = 42,
  kBadName = 43,
  kSyntax = 59,
  kConversion = 64,
  kSizeOverflow = 179,
  // Stops of this program beyond the library of stops above.
  kTooFewAtoms = 181,
  kBadNeighbour = 182,
  kComputeRankLost = 183,
  kResumeRefused = 184,
};

// The unit and the file (its full path) that a stop's report names.
struct StopPlace {
  int unit = 0;
  std::string file;
};

// A run-time stop on its way to the one place that reports it: the one
// error type of the program. Carries the error number, the stop's text, the
// unit and file it names (if any), and the platform's text for the
// underlying system error when the report shows one. The stop's message is
// built here and nowhere else.
class RunStop : public std::exception {
 public:
  // `text` empty: the standard text of `code`.
  RunStop(StopCode code, std::string text, std::optional<StopPlace> place,
          std::string system_text);

  StopCode code() const { return code_; }
  int number() const { return static_cast<int>(code_); }
  const std::optional<StopPlace>& place() const { return place_; }
  // The message as reports print it: the text, then ", unit N, file F" when
  // the stop names a file.
  const std::string& message() const { return message_; }
  // The same message for a terminal: every control character of the file
  // name shown as '?' (bytes below 32 and 127; C1, 0x80 to 0x9F, alone or
  // UTF-8 encoded as C2 80 to C2 9F); well-formed UTF-8 otherwise stays.
  std::string messageForTerminal() const;
  // Empty when the report has no line for a system error.
  const std::string& systemText() const { return system_text_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string messageWithFile(const std::string& file) const;

  StopCode code_;
  std::string text_;
  std::optional<StopPlace> place_;
  std::string message_;
  std::string system_text_;
};

// Raises the stop for `code` about `unit` and `file`; never returns.
// `system_error` is an errno value for the stops whose report shows the
// platform's text, or 0.
[[noreturn]] void stopRun(StopCode code, int unit, const std::string& file,
                          int system_error = 0);

// Raises the stop for `code` about `unit` and `file` with `reason` as the
// report's system-error line, for refusals that are this program's own.
[[noreturn]] void stopRunBecause(StopCode code, int unit,
                                 const std::string& file, std::string reason);

// The stop that names no slot (size overflow, out of memory).
RunStop slotlessStop(StopCode code);

// Raises the stop that names no slot.
[[noreturn]] void stopRun(StopCode code);

// Raises a stop of this program's own with its message text, naming no
// file.
[[noreturn]] void stopRunWithMessage(StopCode code, std::string text);

// Raises a stop of this program's own with its message text, about `unit`
// and `file`.
[[noreturn]] void stopRunWithMessage(StopCode code, std::string text,
                                     int unit, const std::string& file);

}  // namespace kavenor
