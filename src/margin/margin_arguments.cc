#include "margin/margin_arguments.h"

#include <cstddef>

#include "runtime/slot_names.h"

namespace kavenor {
namespace {

bool endsWith(const std::string& text, const std::string& end) {
  if (text.size() < end.size()) return false;
  for (std::size_t k = 0; k < end.size(); ++k) {
    char c = text[text.size() - end.size() + k];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != end[k]) return false;
  }
  return true;
}

// Why a name cannot be used, or an empty text.
std::string nameProblem(const std::string& name, const char* role) {
  if (name.empty()) return std::string("the ") + role + " name is empty";
  if (name.size() > kSlotNameLength) {
    return std::string("the ") + role + " name is longer than " +
           std::to_string(kSlotNameLength) + " characters";
  }
  return "";
}

std::string pictureProblem(const std::string& picture) {
  std::string problem = nameProblem(picture, "picture");
  if (!problem.empty()) return problem;
  if (!endsWith(picture, ".png") && !endsWith(picture, ".svg")) {
    return "the picture '" + picture + "' must end in .png or .svg";
  }
  return "";
}

MarginArguments usageError(std::string error) {
  MarginArguments result;
  result.action = MarginAction::kUsageError;
  result.error = std::move(error);
  return result;
}

// Checks the file names and the picture once every argument is read.
MarginArguments checked(MarginArguments result) {
  if (result.files.empty()) return usageError("a fingerprint file is needed");
  if (result.files.size() > 2) {
    return usageError("at most two fingerprint files, not " + std::to_string(result.files.size()));
  }
  for (const std::string& file : result.files) {
    std::string problem = nameProblem(file, "file");
    if (!problem.empty()) return usageError(problem);
  }
  if (result.picture) {
    std::string problem = pictureProblem(*result.picture);
    if (!problem.empty()) return usageError(problem);
  }
  return result;
}

}  // namespace

MarginArguments parseMarginArguments(const std::vector<std::string>& arguments) {
  MarginArguments result;
  bool options = true;
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string& argument = arguments[k];
    if (!options || argument == "-" || argument.empty() || argument[0] != '-') {
      result.files.push_back(argument);
    } else if (argument == "--") {
      options = false;
    } else if (argument == "--help" || argument == "-h") {
      result.action = MarginAction::kHelp;
      return result;
    } else if (argument == "--version") {
      result.action = MarginAction::kVersion;
      return result;
    } else if (argument == "--plot" || argument.rfind("--plot=", 0) == 0) {
      if (result.picture) return usageError("--plot is given more than once");
      if (argument == "--plot" && k + 1 == arguments.size()) {
        return usageError("--plot needs a picture file name");
      }
      result.picture = argument == "--plot" ? arguments[++k] : argument.substr(7);
    } else {
      return usageError("unknown option '" + argument + "'");
    }
  }
  return checked(std::move(result));
}

std::string marginUsage() {
  return "Usage: kavenor-margin [--plot PICTURE] FILE [OTHER_FILE]\n"
         "\n"
         "How close the Fingerprints of a fingerprint file (any file laid out\n"
         "like result.txt) come to the matching tolerance of 1.0E-10, and with\n"
         "OTHER_FILE also how much margin the pairing of FILE's isomers with\n"
         "OTHER_FILE's had, isomer by isomer as kavenor pairs them. As in\n"
         "kavenor, one count serves both files: FILE's record count; only that\n"
         "many records of OTHER_FILE are read, and a shorter OTHER_FILE ends\n"
         "with kavenor's end-of-file stop.\n"
         "\n"
         "  --plot PICTURE  draw the gaps, the tolerance bands, the closest pairs\n"
         "                  and the verdict to PICTURE (.png or .svg)\n"
         "  --help          show this help and exit\n"
         "  --version       show the version and exit\n"
         "\n"
         "Exit status: 0 safe (no two Fingerprints of a list agree, none is NaN\n"
         "or infinite, and every isomer has a partner of its own with no second\n"
         "agreeing candidate), 1 warnings (the report says which), 2 bad usage,\n"
         "a file that cannot be read (kavenor's report on standard error), or a\n"
         "report or picture that cannot be written; 128 + the signal's number\n"
         "when interrupted while drawing.\n";
}

}  // namespace kavenor
