// The command line of kavenor-w0d.
#pragma once

#include <string>

namespace kavenor {

enum class W0dAction {
  kConvert,  // write the graph-file text
  kCount,    // write only the number of graphs per vertex count
  kHelp,     // show the usage and end with status 0
  kVersion,  // show the version and end with status 0
  kUsageError,
};

struct W0dArguments {
  W0dAction action = W0dAction::kConvert;
  std::string input = "-";  // the planar code file; "-" is standard input
  std::string output;       // -o FILE; empty: standard output
  std::string error;        // for kUsageError: what is wrong, one line
};

// Reads the arguments after the program name: `-o FILE` (also `-oFILE`,
// `--output FILE`, `--output=FILE`), `--count`, `--help` (`-h`),
// `--version`, `--` to end the options, then at most one input file name
// (`-` for standard input, also when none is given). Anything else is a
// usage error that says why; --help and --version win over the rest.
W0dArguments parseW0dArguments(int count, const char* const* arguments);

// The usage text that --help shows, ending with a line end.
std::string w0dUsage();

}  // namespace kavenor
