// The program's single way of failing: a run-time stop.
#pragma once

#include <string>

#include "textio/routine_stack.h"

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
};

// Units that reports print for the console streams.
inline constexpr int kConsoleInputUnit = -4;
inline constexpr int kConsoleOutputUnit = -1;
inline constexpr const char* kConsoleInputName = "CONIN$";
inline constexpr const char* kConsoleOutputName = "CONOUT$";

// A run-time stop on its way to the one place that reports it. Carries the
// error number, the message (slot and file already filled in), the platform's
// text for the underlying system error when the report shows one, and the
// routines that were active where the stop was raised.
class RunStop {
 public:
  RunStop(StopCode code, std::string message, std::string system_text);

  StopCode code() const { return code_; }
  int number() const { return static_cast<int>(code_); }
  const std::string& message() const { return message_; }
  // Empty when the report has no line for a system error.
  const std::string& systemText() const { return system_text_; }
  const RoutineSnapshot& routines() const { return routines_; }

 private:
  StopCode code_;
  std::string message_;
  std::string system_text_;
  RoutineSnapshot routines_;
};

// Raises the stop for `code` about `unit` and `file`; never returns.
// `system_error` is an errno value for the stops whose report shows the
// platform's text, or 0.
[[noreturn]] void stopRun(StopCode code, int unit, const std::string& file,
                          int system_error = 0);

// The stop that names no slot (size overflow, out of memory).
RunStop slotlessStop(StopCode code);

// Raises the stop that names no slot.
[[noreturn]] void stopRun(StopCode code);

// Raises a stop of this program's own with its full message text.
[[noreturn]] void stopRunWithMessage(StopCode code, std::string message);

// The message text of `code` for `unit` and `file`, as reports print it.
std::string stopMessage(StopCode code, int unit, const std::string& file);

}  // namespace kavenor
