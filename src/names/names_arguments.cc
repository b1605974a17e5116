/*
 * Declares the options of the command and its help text, and turns a command line split by that
 * declaration into NamesArguments. The options are looked up by the long names the declaration
 * gives them, so a name changed in one place must be changed in the other.
 */
#include "names/names_arguments.h"

#include "command/command_error.h"

namespace kavenor::names {

const CommandSpec& namesCommand() {
  // Built on the first call and kept until the program ends, so the reference returned stays valid
  // for the caller.
  static const CommandSpec spec{
      "kavenor-names",
      KAVENOR_VERSION,
      {"[-o FILE] [--ipr] INPUT"},
      "Names every fullerene isomer of INPUT (a graph file, or planar code told by\n"
      "its header >>planar_code; - reads standard input) as the literature does: its\n"
      "canonical face spiral, its rank among the input's isomers of its atom count\n"
      "(the Atlas number when the input holds the complete set), its rank among the\n"
      "isolated-pentagon (IPR) isomers, its point group and group order. Writes a\n"
      "tab-separated table, a header line and one line per isomer in input order;\n"
      "the report on standard error says per atom count whether the set is complete.\n"
      "\n"
      "  -o, --output FILE   write the table to FILE instead of standard output; FILE\n"
      "                      is replaced only by a whole table\n"
      "  --ipr               the input holds IPR isomers only (as a generator writes\n"
      "                      them): rank those alone and judge completeness by them\n"
      "  --help              show this help and end\n"
      "  --version           show the version and end\n"
      "\n"
      "Exit status: 0 every isomer named; 2 bad usage, an input that cannot be read\n"
      "or holds no isomers, an isomer that is not a fullerene (not cubic, not\n"
      "planar, a face of another size than 5 or 6), an output that is the input or\n"
      "cannot be written whole (FILE is then left as it was); 128 + N when ended by\n"
      "signal N.\n",
      {{"--output", 'o', "a file name"}, {"--ipr", 0, ""}}};
  return spec;
}

NamesArguments namesArguments(const CommandLine& line) {
  // Tested before operands[0] is read, which would not exist for an empty list. Two inputs give
  // "one input is needed, 2 given".
  if (line.operands.size() != 1) {
    throw CommandError::usage("one input is needed, " + std::to_string(line.operands.size()) +
                              " given");
  }
  // The values stand in the order NamesArguments declares its fields.
  return {line.operands[0], line.value("--output"), line.has("--ipr")};
}

}  // namespace kavenor::names
