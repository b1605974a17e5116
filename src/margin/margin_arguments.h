// The command line of kavenor-margin.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kavenor {

enum class MarginAction {
  kReport,   // write the margin report (and the picture, if asked for)
  kHelp,     // show the usage and end with status 0
  kVersion,  // show the version and end with status 0
  kUsageError,
};

struct MarginArguments {
  MarginAction action = MarginAction::kReport;
  std::vector<std::string> files;  // one or two fingerprint files
  std::optional<std::string> picture;
  std::string error;  // for kUsageError: what is wrong, one line
};

// Reads the arguments after the program name: `--plot PICTURE` (or
// `--plot=PICTURE`), `--help`, `--version`, `--` to end the options, then
// one or two file names. Anything else is a usage error that says why.
MarginArguments parseMarginArguments(const std::vector<std::string>& arguments);

// The usage text that --help shows, ending with a line end.
std::string marginUsage();

}  // namespace kavenor
