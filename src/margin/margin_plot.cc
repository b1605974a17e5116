/*
 * Writes the picture's content as CSV into a scratch file and has the Python script draw it into a
 * temporary output. drawGapPicture finds the script, prepares both files, holds the interrupts and
 * then runs the script, which gets the two files as descriptors 3 and 4. Only exit status 0
 * without an interrupt commits the output; the other endings are told through PictureOutcome.
 */
#include "margin/margin_plot.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "command/command_error.h"
#include "command/scratch_file.h"
#include "margin/margin_script_run.h"
#include "records/descriptor_write.h"
#include "runtime/temporary_files.h"

namespace kavenor {
namespace {

constexpr const char* kScriptName = "margin_plot.py";

// Doubles each quote inside the text, as CSV expects: a"b becomes "a""b". Commas and line ends
// need no change within the quotes.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string numberText(double value) {
  char number[64];
  // Seventeen significant digits are enough for any finite double to read back as the same value.
  std::snprintf(number, sizeof number, "%.17g", value);
  return number;
}

// The descriptors that the script reads its data from and draws into.
constexpr int kScriptData = 3;
constexpr int kScriptPicture = 4;

// The gaps in a scratch file without a name, read from its start.
int gapsFile(const PictureContent& content) {
  const int fd = openScratchFile("the temporary file of gaps");
  const std::string bytes = gapsCsv(content);
  // A short write may leave errno unset; clearing it first keeps a stale value out of the message,
  // and EIO stands in when there is none.
  errno = 0;
  if (writeFully(fd, bytes.data(), bytes.size()) != bytes.size() || ::lseek(fd, 0, SEEK_SET) != 0) {
    const int error = errno != 0 ? errno : EIO;
    ::close(fd);
    throw CommandError::temporaryFile("the temporary file of gaps", temporaryFolderShown(), error);
  }
  return fd;
}

// Needs a name of at least three characters, since substr throws when the start wraps below zero.
// "plot.SVG" gives "svg"; an ending other than svg gives "png".
std::string formatOf(const std::string& picture) {
  std::string ending = picture.substr(picture.size() - 3);
  for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ending == "svg" ? "svg" : "png";
}

// Closes a descriptor at the end of its scope.
struct Closing {
  int fd;
  ~Closing() { ::close(fd); }
};

}  // namespace

std::string gapsCsv(const PictureContent& content) {
  std::string text = "kind,set,isomer,other,gap\n";
  for (const GapSeries& one : content.series) {
    // An isomer 7 with gap 0.5 in the series "a" becomes gaps,"a",7,0,0.5 where the 0 fills the
    // column that only pairs use.
    const std::string label = "gaps," + quoted(one.label) + ",";
    for (const IsomerGap& gap : one.gaps) {
      text += label + std::to_string(gap.isomer) + ",0," + numberText(gap.gap) + "\n";
    }
  }
  for (const LabelledPair& pair : content.pairs) {
    text += "pair," + quoted(pair.set) + "," + std::to_string(pair.first) + "," +
            std::to_string(pair.second) + "," + numberText(pair.gap) + "\n";
  }
  return text;
}

std::optional<std::string> findPlotScript() {
  std::error_code failed;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (failed) return std::nullopt;
  const std::filesystem::path folder = program.parent_path();
  // The installed script is tried before the copy beside the program, so it wins when both are
  // readable.
  for (const std::filesystem::path& candidate :
       {folder / KAVENOR_SCRIPT_FOLDER / kScriptName, folder / kScriptName}) {
    if (::access(candidate.c_str(), R_OK) == 0) return candidate.lexically_normal().string();
  }
  return std::nullopt;
}

PictureOutcome drawGapPicture(const PictureContent& content, const std::string& picture,
                              const std::vector<ReadFile>& inputs) {
  const std::optional<std::string> script = findPlotScript();
  if (!script) return {std::string("the plot script ") + kScriptName + " is not installed", 0};
  OutputFile drawn(picture, inputs);
  const Closing data{gapsFile(content)};
  PictureOutcome outcome;
  // Must live before the script starts: SIGCHLD is blocked by then, so even a child that ends at
  // once is noticed. It also outlives the commit below, which a held signal therefore cannot cut
  // short.
  const HeldInterrupts held;
  const int status = runScript({KAVENOR_PYTHON, *script, "/dev/fd/" + std::to_string(kScriptData),
                                "/dev/fd/" + std::to_string(kScriptPicture), content.title,
                                content.verdict, formatOf(picture)},
                               {{data.fd, kScriptData}, {drawn.descriptor(), kScriptPicture}},
                               outcome.interrupt, outcome.error);
  // A negative status without an interrupt keeps the error that runScript has set. A failed exec
  // shows up as exit status 127.
  if (outcome.interrupt == 0 && status == 0) {
    drawn.commit();
  } else if (outcome.interrupt == 0 && status > 0) {
    outcome.error = "the plot script failed with exit status " + std::to_string(status);
  }
  return outcome;
}

}  // namespace kavenor
