// The command line of kavenor-margin.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "command/command_line.h"

namespace kavenor {

struct MarginArguments {
  std::vector<std::string> files;  // one or two fingerprint files
  std::optional<std::string> picture;
};

// kavenor-margin as the frame reads it: `--plot PICTURE` (or
// `--plot=PICTURE`), then one or two file names; and its --help text.
const CommandSpec& marginCommand();

// The arguments that `line` gives; CommandError::usage, saying why, for no
// file or more than two, an empty name or one longer than a file slot
// takes, a picture that does not end in .png or .svg.
MarginArguments marginArguments(const CommandLine& line);

}  // namespace kavenor
