// The command line of kavenor-exact.
#pragma once

#include <optional>
#include <string>

#include "command/command_line.h"

namespace kavenor::exact {

inline constexpr const char* kDefaultRelationFile = "relat-exact.txt";

struct ExactArguments {
  std::string current;                  // CURRENT input, `-` for standard input
  std::string other;                    // OTHER input
  std::optional<std::string> relation;  // the relation file to write, if any
  std::optional<std::string> check;     // kavenor's relation file to check
};

// kavenor-exact as the frame reads it: `-o FILE` (`--output FILE`,
// `--output=FILE`), `--check FILE` (`--check=FILE`), then exactly two
// inputs; and its --help text.
const CommandSpec& exactCommand();

// The arguments that `line` gives: the relation file is -o's, or
// relat-exact.txt when neither -o nor --check is given (a check writes
// none unless asked). CommandError::usage, saying why, for another number
// of inputs or standard input named twice.
ExactArguments exactArguments(const CommandLine& line);

}  // namespace kavenor::exact
