/*
 * Settles the command line before the dialogue and sets up the signals it runs under. A result of
 * 0 or more from answerCommandLine is an exit status; -1 tells main to go on, with `resume`
 * changed only by --resume.
 */
#include "app/program_start.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "app/dialogue.h"
#include "app/messages.h"
#include "app/program_arguments.h"
#include "records/descriptor_write.h"
#include "runtime/keyboard_interrupts.h"
#include "runtime/progress_signal.h"
#include "runtime/report.h"

namespace kavenor {
namespace {

// Writes `text` whole to `fd`; the exit status 0, or 1 when it cannot.
int writeText(int fd, const std::string& text) {
  return writeFully(fd, text.data(), text.size()) == text.size() ? 0 : 1;
}

}  // namespace

int answerCommandLine(int argc, char** argv, bool& resume) {
  // Set before parsing, because a usage error is reported under this tag.
  setReportTag(messages::kReportTag);
  // With argc 0 there is no program name to skip, and the range stays empty instead of starting
  // past its end.
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  switch (parseProgramArguments(arguments)) {
    case ProgramAction::kHelp: return writeText(STDOUT_FILENO, messages::kHelp);
    case ProgramAction::kVersion:
      return writeText(STDOUT_FILENO,
                       std::string(messages::kReportTag) + " " + KAVENOR_VERSION + "\n");
    case ProgramAction::kUsageError:
      reportLine(usageErrorLine(arguments));
      return kUsageStatus;
    case ProgramAction::kResume: resume = true; return -1;
    case ProgramAction::kDialogue: return -1;
  }
  return -1;
}

int runDialogueProgram(bool resume, OutsideFlows* outside) {
  installKeyboardInterrupts();
  installProgressRequest();
  return runDialogue(outside, resume);
}

}  // namespace kavenor
