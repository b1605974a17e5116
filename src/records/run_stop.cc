/*
 * Builds the RunStop exceptions that end a run and throws them. A stop holds a code, a text, an
 * optional place (unit and file) and a system text; each helper fills in what its caller knows.
 * The system text is stored apart and does not enter the composed message.
 */
#include "records/run_stop.h"

#include <cstring>
#include <utility>

#include "records/terminal_text.h"

namespace kavenor {
namespace {

// The return after the switch serves any value that no case covers.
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

}  // namespace

// An empty text selects the standard one for the code. The message is composed in the body because
// it needs text_ and place_ already set.
RunStop::RunStop(StopCode code, std::string text, std::optional<StopPlace> place,
                 std::string system_text)
    : code_(code),
      text_(text.empty() ? standardText(code) : std::move(text)),
      place_(std::move(place)),
      system_text_(std::move(system_text)) {
  message_ = messageWithFile(place_ ? place_->file : "");
}

// An end of file on unit 5 with file in.dat gives "end-of-file during read, unit 5, file in.dat".
std::string RunStop::messageWithFile(const std::string& file) const {
  if (!place_) return text_;
  return text_ + ", unit " + std::to_string(place_->unit) + ", file " + file;
}

// The stored message keeps the file name as given, so the name is passed through terminalSafe in
// this form alone.
std::string RunStop::messageForTerminal() const {
  if (!place_) return message_;
  return messageWithFile(terminalSafe(place_->file));
}

// A system_error of 0 gives an empty system text, since strerror would return wording even for 0.
void stopRun(StopCode code, int unit, const std::string& file,
             int system_error) {
  throw RunStop(code, "", StopPlace{unit, file},
                system_error != 0 ? std::strerror(system_error) : "");
}

void stopRunBecause(StopCode code, int unit, const std::string& file,
                    std::string reason) {
  throw RunStop(code, "", StopPlace{unit, file}, std::move(reason));
}

// Returns the stop as a value, so a caller can hold it without throwing.
RunStop slotlessStop(StopCode code) { return RunStop(code, "", std::nullopt, ""); }

void stopRun(StopCode code) { throw slotlessStop(code); }

void stopRunWithMessage(StopCode code, std::string text) {
  throw RunStop(code, std::move(text), std::nullopt, "");
}

// The caller's text replaces the standard wording, but the unit and file are still appended to it.
void stopRunWithMessage(StopCode code, std::string text, int unit,
                        const std::string& file) {
  throw RunStop(code, std::move(text), StopPlace{unit, file}, "");
}

}  // namespace kavenor
