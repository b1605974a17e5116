/*
 * Turns a stop code into a thrown RunStop. The raising functions differ in where the message comes
 * from: the code's text with unit and file, that text alone, or the caller's own words.
 */
#include "textio/run_stop.h"

#include <cstring>
#include <utility>

namespace kavenor {
namespace {

const char* messageFormat(StopCode code) {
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
  }
  // Reached only by a value that matches no enumerator, since each one has its case above.
  return "run-time stop";
}

}  // namespace

// Takes the snapshot during construction, before unwinding ends the lifetime of the ActiveRoutine
// marks. As snapshot() belongs to the main flow, a RunStop must be built there too.
RunStop::RunStop(StopCode code, std::string message, std::string system_text)
    : code_(code),
      message_(std::move(message)),
      system_text_(std::move(system_text)),
      routines_(RoutineStack::snapshot()) {}

// For kMissingFile, unit 10 and file a.txt this gives "file not found, unit 10, file a.txt".
std::string stopMessage(StopCode code, int unit, const std::string& file) {
  return std::string(messageFormat(code)) + ", unit " + std::to_string(unit) +
         ", file " + file;
}

void stopRun(StopCode code, int unit, const std::string& file,
             int system_error) {
  // Zero must become an empty text, because strerror(0) returns a text of its own and systemText()
  // would no longer be empty.
  throw RunStop(code, stopMessage(code, unit, file),
                system_error != 0 ? std::strerror(system_error) : "");
}

RunStop slotlessStop(StopCode code) { return RunStop(code, messageFormat(code), ""); }

void stopRun(StopCode code) { throw slotlessStop(code); }

void stopRunWithMessage(StopCode code, std::string message) {
  throw RunStop(code, std::move(message), "");
}

}  // namespace kavenor
