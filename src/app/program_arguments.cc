/*
 * Maps the arguments to one action by exact comparison, and words the report for those that fit
 * none.
 */
#include "app/program_arguments.h"

#include "app/messages.h"

namespace kavenor {

ProgramAction parseProgramArguments(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return ProgramAction::kDialogue;
  if (arguments.size() > 1) return ProgramAction::kUsageError;
  const std::string& argument = arguments.front();
  if (argument == "--resume") return ProgramAction::kResume;
  if (argument == "--help") return ProgramAction::kHelp;
  if (argument == "--version") return ProgramAction::kVersion;
  return ProgramAction::kUsageError;
}

std::string usageErrorLine(const std::vector<std::string>& arguments) {
  // The first unknown argument is named even when there are also too many: --help -x reports '-x'.
  std::string wrong;
  for (const std::string& argument : arguments) {
    if (argument != "--resume" && argument != "--help" && argument != "--version") {
      wrong = argument;
      break;
    }
  }
  // The size test matters for a single empty argument: it leaves `wrong` empty too, yet is
  // reported as unknown argument ''.
  std::string line = wrong.empty() && arguments.size() > 1
                         ? std::string(messages::kOneArgumentOnly)
                         : std::string(messages::kUnknownArgument) + " '" + wrong + "'";
  return line + "; " + messages::kUsage;
}

}  // namespace kavenor
