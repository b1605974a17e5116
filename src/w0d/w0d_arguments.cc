#include "w0d/w0d_arguments.h"

#include <string_view>
#include <vector>

namespace kavenor {
namespace {

W0dArguments usageError(std::string error) {
  W0dArguments result;
  result.action = W0dAction::kUsageError;
  result.error = std::move(error);
  return result;
}

}  // namespace

W0dArguments parseW0dArguments(int count, const char* const* arguments) {
  W0dArguments result;
  std::vector<std::string> inputs;
  bool options = true;
  bool output_given = false;
  for (int k = 0; k < count; ++k) {
    const std::string_view argument = arguments[k];
    if (options && (argument == "--help" || argument == "-h")) {
      result.action = W0dAction::kHelp;
      return result;
    }
    if (options && argument == "--version") {
      result.action = W0dAction::kVersion;
      return result;
    }
  }
  for (int k = 0; k < count; ++k) {
    const std::string_view argument = arguments[k];
    if (!options || argument == "-" || !argument.starts_with("-")) {
      inputs.emplace_back(argument);
    } else if (argument == "--") {
      options = false;
    } else if (argument == "--count") {
      result.action = W0dAction::kCount;
    } else if (argument == "-o" || argument == "--output" || argument.starts_with("--output=") ||
               argument.starts_with("-o")) {
      if (output_given) return usageError("the output is given more than once");
      output_given = true;
      if (argument == "-o" || argument == "--output") {
        if (k + 1 == count) return usageError(std::string(argument) + " needs a file name");
        result.output = arguments[++k];
      } else {
        result.output = argument.substr(argument.starts_with("--output=") ? 9 : 2);
      }
      if (result.output.empty()) return usageError("the output file name is empty");
    } else {
      return usageError("unknown option '" + std::string(argument) + "'");
    }
  }
  if (inputs.size() > 1) return usageError("at most one planar code file, not " +
                                           std::to_string(inputs.size()));
  if (!inputs.empty()) result.input = inputs[0];
  if (result.input.empty()) return usageError("the input file name is empty");
  if (result.action == W0dAction::kCount && output_given) {
    return usageError("--count writes no text: -o does not go with it");
  }
  return result;
}

std::string w0dUsage() {
  return "Usage: kavenor-w0d [-o FILE] [PLANAR_CODE]\n"
         "       kavenor-w0d --count [PLANAR_CODE]\n"
         "\n"
         "Converts the binary planar code that fullerene generators write into\n"
         "the graph-file layout that kavenor reads (\">>writegraph0d planar<<\",\n"
         "then per isomer one record \"vertex a b c\" for each atom and a line \"0\"),\n"
         "streaming: graph by graph, from a file or a pipe. PLANAR_CODE is read,\n"
         "or standard input when it is \"-\" or not given; the text goes to\n"
         "standard output. Every graph is checked; kavenor reads three\n"
         "neighbours an atom, so a graph with a vertex of another degree is\n"
         "refused. After a conversion the number of graphs per vertex count\n"
         "(the isomer count that kavenor asks for) goes to standard error.\n"
         "\n"
         "  -o FILE    write the text to FILE instead of standard output\n"
         "  --count    only count the graphs (all checked), per vertex count,\n"
         "             on standard output; no text is written\n"
         "  --help     show this help and exit\n"
         "  --version  show the version and exit\n"
         "\n"
         "Exit status: 0 when every graph was converted (or counted), 1 when the\n"
         "input is not whole, valid planar code of cubic graphs (the message\n"
         "names the graph and the byte offset; the text written ends after the\n"
         "last whole isomer before it) or a file cannot be opened, read or\n"
         "written, 2 for bad usage (also an output file that is the input).\n";
}

}  // namespace kavenor
