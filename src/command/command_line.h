// The one command-line parser of the companion commands: the same forms,
// the same --help and --version, the same usage errors in every command.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kavenor {

// An option of a command: its long form, an optional one-letter form, and
// for an option that takes a value what the value is ("a file name").
struct OptionSpec {
  std::string name;      // "--output"
  char letter = 0;       // 'o' for -o; 0 for none
  std::string value;     // empty: a flag without value
};

// What a command says about itself: its name (the report tag), version,
// synopsis lines (after the name), the text of --help after them, and its
// options beside --help (-h) and --version, which every command has.
struct CommandSpec {
  const char* name = "";
  const char* version = "";
  std::vector<std::string> synopsis;
  std::string description;
  std::vector<OptionSpec> options;
};

// The command line as read.
struct CommandLine {
  bool help = false;
  bool version = false;
  std::map<std::string, std::string> values;  // by the option's long name
  std::vector<std::string> flags;             // long names, in the order given
  std::vector<std::string> operands;          // the file names, `-` among them

  bool has(const std::string& name) const;
  std::optional<std::string> value(const std::string& name) const;
};

// Reads the arguments after the program name. Forms: `--name VALUE`,
// `--name=VALUE`, `-x VALUE`, `-xVALUE`, `--flag`, `-x` for a flag; `--`
// ends the options; `-` is an operand (standard input). --help (-h) and
// --version, seen before `--`, win over everything else. Throws
// CommandError::usage, saying why, for an unknown option, a missing or empty
// value, a value given to a flag, or an option that takes a value given
// twice.
CommandLine parseCommandLine(const CommandSpec& spec, const std::vector<std::string>& arguments);

// The text of --help: "usage: NAME SYNOPSIS" (further synopsis lines
// beneath it), an empty line, the description.
std::string usageText(const CommandSpec& spec);

}  // namespace kavenor
