// The command line of kavenor-names.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kavenor::names {

enum class NamesAction { kName, kHelp, kVersion, kUsageError };

struct NamesArguments {
  NamesAction action = NamesAction::kName;
  std::string input;                  // `-` for standard input
  std::optional<std::string> output;  // standard output without it
  bool ipr_only = false;
  std::string error;  // for kUsageError: what is wrong, one line
};

// Reads the arguments after the program name: `-o FILE` (`--output FILE`,
// `--output=FILE`), `--ipr`, `--help`, `--version`, `--` to end the
// options, then exactly one input. Anything else is a usage error that
// says why.
NamesArguments parseNamesArguments(const std::vector<std::string>& arguments);

// The usage text that --help shows, ending with a line end.
std::string namesUsage();

}  // namespace kavenor::names
