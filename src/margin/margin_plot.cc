#include "margin/margin_plot.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "records/descriptor_write.h"
#include "runtime/report.h"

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
  const std::size_t done = writeFully(fd, bytes.data(), bytes.size());
  if (::close(fd) != 0 || done != bytes.size()) {
    ::unlink(name.c_str());
    return "";
  }
  return name;
}

// Reads `fd` to its end, going on after interrupted reads.
std::string readToEnd(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      return text;
    }
  }
}

// Reports every line that the script wrote to its standard error, so that
// they carry the command's tag like its own.
void reportScriptLines(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) reportLine(std::string_view(text).substr(start, end - start));
    start = end + 1;
  }
}

// Starts `argv` (argv[0] an absolute path) with its standard error on
// `error_fd`; its pid, or -1 with `error` set.
pid_t startWithErrorTo(const std::vector<std::string>& argv, int error_fd, std::string& error) {
  std::vector<char*> pointers;
  for (const std::string& argument : argv) pointers.push_back(const_cast<char*>(argument.c_str()));
  pointers.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, error_fd, STDERR_FILENO);
  pid_t child = 0;
  const int failed = ::posix_spawn(&child, pointers[0], &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    error = "cannot start " + argv[0] + ": " + std::strerror(failed);
    return -1;
  }
  return child;
}

// Runs `argv` (argv[0] an absolute path), reporting what it writes to its
// standard error, and returns its exit status, or -1 with `error` set when
// it could not run or was killed.
int runWaiting(const std::vector<std::string>& argv, std::string& error) {
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
    error = std::string("cannot start the plot script: ") + std::strerror(errno);
    return -1;
  }
  const pid_t child = startWithErrorTo(argv, pipe_fds[1], error);
  ::close(pipe_fds[1]);
  if (child < 0) {
    ::close(pipe_fds[0]);
    return -1;
  }
  reportScriptLines(readToEnd(pipe_fds[0]));
  ::close(pipe_fds[0]);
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
