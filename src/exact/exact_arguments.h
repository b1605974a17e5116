// The command line of kavenor-exact.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kavenor::exact {

enum class ExactAction {
  kPair,     // pair the two inputs, write the relation file (and check, if asked)
  kHelp,     // show the usage and end with status 0
  kVersion,  // show the version and end with status 0
  kUsageError,
};

inline constexpr const char* kDefaultRelationFile = "relat-exact.txt";

struct ExactArguments {
  ExactAction action = ExactAction::kPair;
  std::string current;                   // CURRENT input, `-` for standard input
  std::string other;                     // OTHER input
  std::string relation = kDefaultRelationFile;
  std::optional<std::string> check;      // kavenor's relation file to check
  std::string error;                     // for kUsageError: what is wrong, one line
};

// Reads the arguments after the program name: `-o FILE` (`--output FILE`,
// `--output=FILE`), `--check FILE` (`--check=FILE`), `--help`,
// `--version`, `--` to end the options, then exactly two inputs, of which
// at most one is `-`. Anything else is a usage error that says why.
ExactArguments parseExactArguments(const std::vector<std::string>& arguments);

// The usage text that --help shows, ending with a line end.
std::string exactUsage();

}  // namespace kavenor::exact
