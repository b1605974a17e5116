// The command line of kavenor-w0d.
#pragma once

#include <string>

#include "command/command_line.h"

namespace kavenor {

enum class W0dAction {
  kConvert,  // write the graph-file text
  kCount,    // write only the number of graphs per vertex count
};

struct W0dArguments {
  W0dAction action = W0dAction::kConvert;
  std::string input = "-";  // the planar code file; "-" is standard input
  std::string output;       // -o FILE; empty: standard output
};

// kavenor-w0d as the frame reads it: `-o FILE` (`-oFILE`, `--output FILE`,
// `--output=FILE`), `--count`, then at most one input file name (`-` for
// standard input, also when none is given); and its --help text.
const CommandSpec& w0dCommand();

// The arguments that `line` gives; CommandError::usage, saying why, for
// two inputs, an empty input name or --count with -o.
W0dArguments w0dArguments(const CommandLine& line);

}  // namespace kavenor
