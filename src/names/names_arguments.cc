#include "names/names_arguments.h"

namespace kavenor::names {

namespace {

NamesArguments refused(std::string error) {
  NamesArguments arguments;
  arguments.action = NamesAction::kUsageError;
  arguments.error = std::move(error);
  return arguments;
}

}  // namespace

NamesArguments parseNamesArguments(const std::vector<std::string>& arguments) {
  NamesArguments parsed;
  std::vector<std::string> inputs;
  bool options = true;
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string& word = arguments[k];
    if (!options || word == "-" || word.empty() || word[0] != '-') {
      inputs.push_back(word);
    } else if (word == "--") {
      options = false;
    } else if (word == "--help" || word == "--version") {
      parsed.action = word == "--help" ? NamesAction::kHelp : NamesAction::kVersion;
      return parsed;
    } else if (word == "--ipr") {
      parsed.ipr_only = true;
    } else if (word == "-o" || word == "--output" || word.starts_with("--output=")) {
      std::string value;
      if (word.starts_with("--output=")) {
        value = word.substr(9);
      } else if (k + 1 < arguments.size()) {
        value = arguments[++k];
      }
      if (value.empty()) return refused("option " + word.substr(0, word.find('=')) + " needs a file name");
      parsed.output = value;
    } else {
      return refused("unknown option " + word);
    }
  }
  if (inputs.size() != 1) {
    return refused("one input is needed, " + std::to_string(inputs.size()) + " given");
  }
  parsed.input = inputs[0];
  return parsed;
}

std::string namesUsage() {
  return "Usage: kavenor-names [-o FILE] [--ipr] INPUT\n"
         "Names every fullerene isomer of INPUT (a graph file, or planar code told by its\n"
         "header >>planar_code; - reads standard input) as the literature does: its\n"
         "canonical face spiral, its rank among the input's isomers of its atom count\n"
         "(the Atlas number when the input holds the complete set), its rank among the\n"
         "isolated-pentagon (IPR) isomers, its point group and group order. Writes a\n"
         "tab-separated table, one line per isomer in input order, after a header line.\n"
         "\n"
         "  -o, --output FILE   write the table to FILE (whole or not at all) instead of\n"
         "                      standard output\n"
         "  --ipr               the input holds IPR isomers only (as a generator writes\n"
         "                      them): rank those alone and judge completeness by them\n"
         "  --help              show this help and end\n"
         "  --version           show the version and end\n"
         "\n"
         "Exit status: 0 every isomer named; 2 bad usage, an input that cannot be read or\n"
         "holds no isomers, an isomer that is not a fullerene (not cubic, not planar, a\n"
         "face of another size than 5 or 6), or an output that cannot be written.\n";
}

}  // namespace kavenor::names
