// The command line of kavenor.
#pragma once

#include <string>
#include <vector>

namespace kavenor {

enum class ProgramAction {
  kDialogue,    // no argument: the dialogue, as always
  kResume,      // --resume: the dialogue, resuming a stopped compute branch
  kHelp,        // --help: the usage on standard output, status 0
  kVersion,     // --version: the version on standard output, status 0
  kUsageError,  // anything else: the usage line on standard error, status 2
};

// The exit status of a usage error.
inline constexpr int kUsageStatus = 2;

// Reads the arguments after the program name: none, or exactly one of
// `--resume`, `--help`, `--version`. Everything else is a usage error.
ProgramAction parseProgramArguments(const std::vector<std::string>& arguments);

// The text of the report line of a usage error in `arguments` (tag and
// line end are the reporting layer's): the argument that is wrong and the
// usage.
std::string usageErrorLine(const std::vector<std::string>& arguments);

}  // namespace kavenor
