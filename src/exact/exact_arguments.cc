#include "exact/exact_arguments.h"

namespace kavenor::exact {

namespace {

ExactArguments usageError(std::string error) {
  ExactArguments arguments;
  arguments.action = ExactAction::kUsageError;
  arguments.error = std::move(error);
  return arguments;
}

// For an option that takes a value: `--name=VALUE` or `--name VALUE`.
// Returns false when the value is missing.
bool takeValue(const std::vector<std::string>& arguments, std::size_t& k,
               const std::string& name, std::string& value) {
  const std::string& word = arguments[k];
  if (word.size() > name.size() && word.compare(0, name.size() + 1, name + "=") == 0) {
    value = word.substr(name.size() + 1);
    return !value.empty();
  }
  if (k + 1 >= arguments.size()) return false;
  value = arguments[++k];
  return !value.empty();
}

bool isOption(const std::string& word, const std::string& name) {
  return word == name || word.starts_with(name + "=");
}

}  // namespace

ExactArguments parseExactArguments(const std::vector<std::string>& arguments) {
  ExactArguments parsed;
  std::vector<std::string> inputs;
  bool options = true;
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string& word = arguments[k];
    if (options && word == "--") {
      options = false;
    } else if (options && word == "--help") {
      parsed.action = ExactAction::kHelp;
      return parsed;
    } else if (options && word == "--version") {
      parsed.action = ExactAction::kVersion;
      return parsed;
    } else if (options && (word == "-o" || isOption(word, "--output"))) {
      const std::string name = word == "-o" ? "-o" : "--output";
      if (!takeValue(arguments, k, name, parsed.relation)) {
        return usageError("option " + name + " needs a file name");
      }
    } else if (options && isOption(word, "--check")) {
      std::string value;
      if (!takeValue(arguments, k, "--check", value)) {
        return usageError("option --check needs a relation file");
      }
      parsed.check = value;
    } else if (options && word.size() > 1 && word[0] == '-') {
      return usageError("unknown option " + word);
    } else {
      inputs.push_back(word);
    }
  }
  if (inputs.size() != 2) {
    return usageError("two inputs are needed (CURRENT and OTHER), " +
                      std::to_string(inputs.size()) + " given");
  }
  if (inputs[0] == "-" && inputs[1] == "-") {
    return usageError("only one input can be standard input");
  }
  if (parsed.check && *parsed.check == "-" && (inputs[0] == "-" || inputs[1] == "-")) {
    return usageError("the relation file to check and an input cannot both be standard input");
  }
  parsed.current = inputs[0];
  parsed.other = inputs[1];
  return parsed;
}

std::string exactUsage() {
  return "Usage: kavenor-exact [-o FILE] [--check RELATION] CURRENT OTHER\n"
         "Pairs the isomers of two graph files (or planar code, told by its header\n"
         ">>planar_code) exactly, by the canonical form of each isomer's plane\n"
         "embedding, and writes the pairing in the layout of relat.txt. A name -\n"
         "reads standard input (for one input only).\n"
         "\n"
         "  -o, --output FILE   write the relation file to FILE (default relat-exact.txt)\n"
         "  --check RELATION    compare RELATION, a relation file that kavenor wrote for\n"
         "                      the same two files, with the exact pairing: list every\n"
         "                      wrong link, every already-linked pair resolved and every\n"
         "                      isomer without partner there that has one\n"
         "  --help              show this help and end\n"
         "  --version           show the version and end\n"
         "\n"
         "Exit status: 0 both inputs hold the same isomers one to one; 1 some isomer\n"
         "is without partner or isomorphic to another of its own input. With --check:\n"
         "0 every link of RELATION holds, 1 some link of RELATION is wrong. 2 bad\n"
         "usage, an input or relation file that cannot be read, an isomer that is not\n"
         "a 3-connected cubic plane graph, or a relation file that cannot be written.\n";
}

}  // namespace kavenor::exact
