/*
 * Describes the command's options and help to the command frame, and turns a parsed line into
 * W0dArguments. The two functions are tied by the long option names: w0dCommand() declares them
 * and w0dArguments() looks them up, so renaming one means changing both. Rules that span several
 * arguments, such as --count excluding -o, are checked in w0dArguments(), which throws a usage
 * error.
 */
#include "w0d/w0d_arguments.h"

#include "command/command_error.h"

namespace kavenor {

const CommandSpec& w0dCommand() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The usage forms, the help text and the option table are separate entries; a new option
  // has to be added to each.
  static const CommandSpec spec{
      "kavenor-w0d",
      KAVENOR_VERSION,
      {"[-o FILE] [PLANAR_CODE]", "--count [PLANAR_CODE]"},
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
      "  -o FILE    write the text to FILE instead of standard output; FILE\n"
      "             is replaced only by a whole text\n"
      "  --count    only count the graphs (all checked), per vertex count,\n"
      "             on standard output; no text is written\n"
      "  --help     show this help and exit\n"
      "  --version  show the version and exit\n"
      "\n"
      "SIGUSR1 asks for a line on standard error with the graphs converted so far.\n"
      "\n"
      "Exit status: 0 every graph was converted (or counted); 2 bad usage, an\n"
      "input that is not whole, valid planar code of cubic graphs (the message\n"
      "names the graph and the byte offset; the text written ends after the\n"
      "last whole isomer before it), a file that cannot be read, an output\n"
      "that is an input or cannot be written whole (FILE is then left as it\n"
      "was); 128 + N when ended by signal N.\n",
      {{"--output", 'o', "a file name"}, {"--count", 0, ""}}};
  return spec;
}

W0dArguments w0dArguments(const CommandLine& line) {
  W0dArguments result;
  if (line.operands.size() > 1) {
    throw CommandError::usage("at most one planar code file, not " +
                              std::to_string(line.operands.size()));
  }
  // Without an operand the default "-" stays, so the check for an empty name below fails only for
  // an operand that is itself empty.
  if (!line.operands.empty()) result.input = line.operands[0];
  if (result.input.empty()) throw CommandError::usage("the input file name is empty");
  result.output = line.value("--output").value_or("");
  if (line.has("--count")) {
    if (line.has("--output")) {
      throw CommandError::usage("--count writes no text: -o does not go with it");
    }
    result.action = W0dAction::kCount;
  }
  return result;
}

}  // namespace kavenor
