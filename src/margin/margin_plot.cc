#include "margin/margin_plot.h"

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>


extern char** environ;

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

// A file of `bytes` in the temporary folder; its name, or empty on failure.
std::string writeTemporary(const std::string& bytes) {
  const char* folder = std::getenv("TMPDIR");
  std::string name = std::string(folder != nullptr && folder[0] == '/' ? folder : "/tmp") +
                     "/kavenor-margin-XXXXXX.csv";
  int fd = ::mkstemps(name.data(), 4);
  if (fd < 0) return "";
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0 || done != bytes.size()) {
    ::unlink(name.c_str());
    return "";
  }
  return name;
}

// Runs `argv` (argv[0] an absolute path) and returns its exit status, or
// -1 with `error` set when it could not run or was killed.
int runWaiting(const std::vector<std::string>& argv, std::string& error) {
  std::vector<char*> pointers;
  for (const std::string& argument : argv) pointers.push_back(const_cast<char*>(argument.c_str()));
  pointers.push_back(nullptr);
  pid_t child = 0;
  int failed = ::posix_spawn(&child, pointers[0], nullptr, nullptr, pointers.data(), environ);
  if (failed != 0) {
    error = "cannot start " + argv[0] + ": " + std::strerror(failed);
    return -1;
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      error = std::string("cannot wait for the plot script: ") + std::strerror(errno);
      return -1;
    }
  }
  if (WIFSIGNALED(status)) {
    error = "the plot script was ended by signal " + std::to_string(WTERMSIG(status));
    return -1;
  }
  return WEXITSTATUS(status);
}

}  // namespace

std::string gapsCsv(const std::vector<GapSeries>& series) {
  std::string text = "set,isomer,gap\n";
  char number[64];
  for (const GapSeries& one : series) {
    const std::string label = quoted(one.label);
    for (const IsomerGap& gap : one.gaps) {
      std::snprintf(number, sizeof number, ",%d,%.17g\n", gap.isomer, gap.gap);
      text += label + number;
    }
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

std::string drawGapPicture(const std::vector<GapSeries>& series, const std::string& picture,
                           const std::string& title) {
  const std::optional<std::string> script = findPlotScript();
  if (!script) return std::string("the plot script ") + kScriptName + " is not installed";
  const std::string csv = writeTemporary(gapsCsv(series));
  if (csv.empty()) return "cannot write the temporary file of gaps";
  std::string error;
  const int status = runWaiting({KAVENOR_PYTHON, *script, csv, picture, title}, error);
  ::unlink(csv.c_str());
  if (status < 0) return error;
  if (status != 0) return "the plot script failed with exit status " + std::to_string(status);
  return "";
}

}  // namespace kavenor
