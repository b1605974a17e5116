/*
 * Holds the description of the command's options and help, and turns a parsed command line into
 * checked arguments. marginCommand gives the frame what it parses by; marginArguments then applies
 * the rules on the number of files, the names and the picture's ending. Each broken rule throws a
 * usage error, so a returned result has passed them all, though no file has been opened yet.
 */
#include "margin/margin_arguments.h"

#include <cstddef>

#include "command/command_error.h"
#include "runtime/slot_names.h"

namespace kavenor {
namespace {

// Compares the tail of `text` without regard to ASCII case. Only `text` is lowered, so `end` must
// be given in lower case. For "GAPS.PNG" and ".png" the comparison starts at index 8 - 4 = 4, and
// "PNG" matches as "png".
bool endsWith(const std::string& text, const std::string& end) {
  if (text.size() < end.size()) return false;
  for (std::size_t k = 0; k < end.size(); ++k) {
    char c = text[text.size() - end.size() + k];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != end[k]) return false;
  }
  return true;
}

// Refuses a name that cannot be used.
void requireName(const std::string& name, const char* role) {
  // `role` serves only the message: "picture" gives "the picture name is empty".
  if (name.empty()) throw CommandError::usage(std::string("the ") + role + " name is empty");
  if (name.size() > kSlotNameLength) {
    throw CommandError::usage(std::string("the ") + role + " name is longer than " +
                              std::to_string(kSlotNameLength) + " characters");
  }
}

}  // namespace

const CommandSpec& marginCommand() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for callers.
  static const CommandSpec spec{
      "kavenor-margin",
      KAVENOR_VERSION,
      {"[--plot PICTURE] FILE [OTHER_FILE]"},
      "How close the Fingerprints of a fingerprint file (any file laid out\n"
      "like result.txt) come to the matching tolerance of 1.0E-10, and with\n"
      "OTHER_FILE also how much margin the pairing of FILE's isomers with\n"
      "OTHER_FILE's had, isomer by isomer as kavenor pairs them. As in\n"
      "kavenor, one count serves both files: FILE's record count; only that\n"
      "many records of OTHER_FILE are read, and a shorter OTHER_FILE ends\n"
      "with kavenor's end-of-file stop.\n"
      "\n"
      "  --plot PICTURE  draw the gaps, the tolerance bands, the closest pairs\n"
      "                  and the verdict to PICTURE (.png or .svg), which is\n"
      "                  replaced only by a whole picture\n"
      "  --help          show this help and exit\n"
      "  --version       show the version and exit\n"
      "\n"
      "Exit status: 0 safe (no two Fingerprints of a list agree, none is NaN\n"
      "or infinite, and every isomer has a partner of its own with no second\n"
      "agreeing candidate), 1 warnings (the report says which), 2 bad usage,\n"
      "a file that cannot be read or holds no Fingerprints (kavenor's report\n"
      "on standard error), a picture that is an input, or a report or picture\n"
      "that cannot be written; 128 + N when ended by signal N.\n",
      {{"--plot", 0, "a picture file name"}}};
  return spec;
}

MarginArguments marginArguments(const CommandLine& line) {
  MarginArguments result{line.operands, line.value("--plot")};
  if (result.files.empty()) throw CommandError::usage("a fingerprint file is needed");
  if (result.files.size() > 2) {
    throw CommandError::usage("at most two fingerprint files, not " +
                              std::to_string(result.files.size()));
  }
  for (const std::string& file : result.files) requireName(file, "file");
  // Tests whether a picture was given, not whether its name has text: an empty name still goes to
  // requireName and is refused there instead of passing for no picture.
  if (result.picture) {
    requireName(*result.picture, "picture");
    if (!endsWith(*result.picture, ".png") && !endsWith(*result.picture, ".svg")) {
      throw CommandError::usage("the picture '" + *result.picture + "' must end in .png or .svg");
    }
  }
  return result;
}

}  // namespace kavenor
