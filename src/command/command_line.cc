/*
 * Turns the argument words into a CommandLine in two passes. The first looks only for help and
 * version requests and returns early on one; the second sorts the words into operands and options,
 * with readOption() checking each option against the spec. Values and flags are stored under the
 * long name, whichever form was typed.
 */
#include "command/command_line.h"

#include <algorithm>

#include "command/command_error.h"

namespace kavenor {
namespace {

// The option that `word` (without any "=VALUE") names, or nullptr.
const OptionSpec* optionNamed(const CommandSpec& spec, const std::string& word) {
  for (const OptionSpec& option : spec.options) {
    if (word == option.name) return &option;
    // Text directly after the letter is accepted only for an option with a value: `-ofile` matches
    // 'o' then, while a flag's letter must stand alone, so joined flags such as `-ab` are unknown.
    if (option.letter != 0 && word.size() >= 2 && word[0] == '-' && word[1] == option.letter &&
        (word.size() == 2 || !option.value.empty())) {
      return &option;
    }
  }
  return nullptr;
}

bool isHelp(const std::string& word) { return word == "--help" || word == "-h"; }

// Reads one option word at `k` (and its value after it); `line` gets it.
void readOption(const CommandSpec& spec, const std::vector<std::string>& arguments,
                std::size_t& k, CommandLine& line) {
  const std::string& word = arguments[k];
  // Only long forms split at '='; in `-o=x` the value is "=x".
  const std::size_t equals = word.starts_with("--") ? word.find('=') : std::string::npos;
  const std::string named = word.substr(0, equals);
  const OptionSpec* option = optionNamed(spec, named);
  if (option == nullptr) throw CommandError::usage("unknown option '" + word + "'");
  const bool letter_form = !named.starts_with("--");
  // Messages name a short option without its attached value: `-ofile` is shown as `-o`.
  const std::string shown = letter_form ? named.substr(0, 2) : named;
  if (option->value.empty()) {
    if (equals != std::string::npos) throw CommandError::usage(shown + " takes no value");
    line.flags.push_back(option->name);
    return;
  }
  std::string value;
  if (equals != std::string::npos) {
    value = word.substr(equals + 1);
  } else if (letter_form && word.size() > 2) {
    value = word.substr(2);
  } else if (k + 1 < arguments.size()) {
    // Takes the next word even if it starts with '-', and moves the caller's index so that the
    // word is not read again as an operand or option.
    value = arguments[++k];
  } else {
    throw CommandError::usage(shown + " needs " + option->value);
  }
  if (value.empty()) throw CommandError::usage(shown + " needs " + option->value + ", not an empty one");
  // The key is the long name, so `-o a --output b` counts as given twice.
  if (line.values.count(option->name) != 0) {
    throw CommandError::usage(option->name + " is given more than once");
  }
  line.values[option->name] = value;
}

}  // namespace

bool CommandLine::has(const std::string& name) const {
  return values.count(name) != 0 || std::find(flags.begin(), flags.end(), name) != flags.end();
}

// A flag has no entry in `values` and gives nullopt here; has() finds both sorts.
std::optional<std::string> CommandLine::value(const std::string& name) const {
  const auto found = values.find(name);
  if (found == values.end()) return std::nullopt;
  return found->second;
}

CommandLine parseCommandLine(const CommandSpec& spec, const std::vector<std::string>& arguments) {
  CommandLine line;
  for (const std::string& word : arguments) {
    if (word == "--") break;
    if (isHelp(word)) line.help = true;
    if (word == "--version") line.version = true;
  }
  // Returning before the second pass lets --help work beside words that would be usage errors. If
  // both were asked for, help wins and `version` is cleared.
  if (line.help || line.version) {
    line.version = !line.help;
    return line;
  }
  bool options = true;
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string& word = arguments[k];
    if (!options || word == "-" || !word.starts_with("-")) {
      line.operands.push_back(word);
    } else if (word == "--") {
      options = false;
    } else {
      readOption(spec, arguments, k, line);
    }
  }
  return line;
}

std::string usageText(const CommandSpec& spec) {
  std::string text;
  for (std::size_t k = 0; k < spec.synopsis.size(); ++k) {
    text += (k == 0 ? "usage: " : "       ") + std::string(spec.name) + " " + spec.synopsis[k] + "\n";
  }
  return text + "\n" + spec.description;
}

}  // namespace kavenor
