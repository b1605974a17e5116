/*
 * Turns the command line into the run's settings in two steps. exactCommand gives the frame the
 * usage text and the options that take a value; exactArguments then reads the line and settles
 * which inputs are read and which relation file is written or checked. The option names listed in
 * the first are the keys the second asks for, so they must change together.
 */
#include "exact/exact_arguments.h"

#include "command/command_error.h"

namespace kavenor::exact {

const CommandSpec& exactCommand() {
  // Built on the first call and kept until the program ends, so the reference returned stays
  // valid. The help text spells out the default file name, which must agree with
  // kDefaultRelationFile.
  static const CommandSpec spec{
      "kavenor-exact",
      KAVENOR_VERSION,
      {"[-o FILE] [--check RELATION] CURRENT OTHER"},
      "Pairs the isomers of two graph files (or planar code, told by its header\n"
      ">>planar_code) exactly, by the canonical form of each isomer's plane\n"
      "embedding, and writes the pairing in the layout of relat.txt. A name -\n"
      "reads standard input (for one input only).\n"
      "\n"
      "  -o, --output FILE   write the relation file to FILE (default relat-exact.txt;\n"
      "                      with --check none is written unless -o is given); FILE\n"
      "                      is replaced only by a whole relation file\n"
      "  --check RELATION    compare RELATION, a relation file that kavenor wrote for\n"
      "                      the same two files, with the exact pairing: list every\n"
      "                      wrong link, every already-linked pair resolved and every\n"
      "                      isomer without partner there that has one; RELATION must\n"
      "                      hold one record per isomer of CURRENT, in order\n"
      "  --help              show this help and end\n"
      "  --version           show the version and end\n"
      "\n"
      "Exit status: 0 both inputs hold the same isomers one to one; 1 some isomer\n"
      "is without partner or isomorphic to another of its own input. With --check:\n"
      "0 every link of RELATION holds, 1 some link of RELATION is wrong. 2 bad\n"
      "usage, an input or relation file that cannot be read, holds no isomers or\n"
      "is not whole, an isomer that is not a 3-connected cubic plane graph, an\n"
      "output that is an input or cannot be written whole (FILE is then left as\n"
      "it was); 128 + N when ended by signal N.\n",
      {{"--output", 'o', "a file name"}, {"--check", 0, "a relation file"}}};
  return spec;
}

ExactArguments exactArguments(const CommandLine& line) {
  // Comes first because operands[0] and operands[1] are read just below.
  if (line.operands.size() != 2) {
    throw CommandError::usage("two inputs are needed (CURRENT and OTHER), " +
                              std::to_string(line.operands.size()) + " given");
  }
  ExactArguments parsed{line.operands[0], line.operands[1], line.value("--output"),
                        line.value("--check")};
  if (parsed.current == "-" && parsed.other == "-") {
    throw CommandError::usage("only one input can be standard input");
  }
  // `--check -` with two named files passes; `--check - - b` is refused, since one stream cannot
  // supply both texts.
  if (parsed.check && *parsed.check == "-" && (parsed.current == "-" || parsed.other == "-")) {
    throw CommandError::usage(
        "the relation file to check and an input cannot both be standard input");
  }
  // With --check alone, relation stays empty and no file is written.
  if (!parsed.relation && !parsed.check) parsed.relation = kDefaultRelationFile;
  return parsed;
}

}  // namespace kavenor::exact
