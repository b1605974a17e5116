#include "margin/margin_plot.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "margin/margin_script_run.h"
#include "records/descriptor_write.h"

namespace kavenor {
namespace {

constexpr const char* kScriptName = "margin_plot.py";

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
  std::snprintf(number, sizeof number, "%.17g", value);
  return number;
}

// Writes `bytes` to the new file that mkstemps made of `name` (the last
// `suffix` characters kept); the name made, or empty with `error` set.
std::string writeNewFile(std::string name, int suffix, const std::string& bytes,
                         std::string& error) {
  const int fd = ::mkstemps(name.data(), suffix);
  if (fd < 0) {
    error = std::strerror(errno);
    return "";
  }
  // Mode as for any new file of the user (mkstemps gives 0600).
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  if (writeFully(fd, bytes.data(), bytes.size()) != bytes.size()) error = std::strerror(errno);
  if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
  if (!error.empty()) {
    ::unlink(name.c_str());
    return "";
  }
  return name;
}

std::string temporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && folder[0] == '/' ? folder : "/tmp";
}

// `picture` without its 4-byte ending, then ".partial-XXXXXX" and the ending.
std::string partialPattern(const std::string& picture) {
  const std::size_t stem = picture.size() - 4;
  return picture.substr(0, stem) + ".partial-XXXXXX" + picture.substr(stem);
}

}  // namespace

std::string gapsCsv(const PictureContent& content) {
  std::string text = "kind,set,isomer,other,gap\n";
  for (const GapSeries& one : content.series) {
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
  for (const std::filesystem::path& candidate :
       {folder / KAVENOR_SCRIPT_FOLDER / kScriptName, folder / kScriptName}) {
    if (::access(candidate.c_str(), R_OK) == 0) return candidate.lexically_normal().string();
  }
  return std::nullopt;
}

PictureOutcome drawGapPicture(const PictureContent& content, const std::string& picture) {
  const std::optional<std::string> script = findPlotScript();
  if (!script) return {std::string("the plot script ") + kScriptName + " is not installed", 0};
  PictureOutcome outcome;
  const HeldInterrupts held;
  std::string error;
  const std::string csv =
      writeNewFile(temporaryFolder() + "/kavenor-margin-XXXXXX.csv", 4, gapsCsv(content), error);
  if (csv.empty()) return {"cannot write the temporary file of gaps: " + error, 0};
  const std::string partial = writeNewFile(partialPattern(picture), 4, "", error);
  if (partial.empty()) {
    ::unlink(csv.c_str());
    return {"cannot create a picture beside '" + picture + "': " + error, 0};
  }
  const int status =
      runScript({KAVENOR_PYTHON, *script, csv, partial, content.title, content.verdict},
                outcome.interrupt, outcome.error);
  ::unlink(csv.c_str());
  if (outcome.interrupt == 0 && status == 0) {
    if (std::rename(partial.c_str(), picture.c_str()) == 0) return outcome;
    outcome.error = "cannot rename the picture to '" + picture + "': " + std::strerror(errno);
  } else if (outcome.interrupt == 0 && status > 0) {
    outcome.error = "the plot script failed with exit status " + std::to_string(status);
  }
  ::unlink(partial.c_str());
  return outcome;
}

}  // namespace kavenor
