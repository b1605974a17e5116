// The command line of kavenor-names.
#pragma once

#include <optional>
#include <string>

#include "command/command_line.h"

namespace kavenor::names {

struct NamesArguments {
  std::string input;                  // `-` for standard input
  std::optional<std::string> output;  // standard output without it
  bool ipr_only = false;
};

// kavenor-names as the frame reads it: `-o FILE` (`--output FILE`,
// `--output=FILE`), `--ipr`, then exactly one input; and its --help text.
const CommandSpec& namesCommand();

// The arguments that `line` gives; CommandError::usage, saying why, for
// another number of inputs.
NamesArguments namesArguments(const CommandLine& line);

}  // namespace kavenor::names
