#include "margin/margin_plot.h"

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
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
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done != bytes.size()) error = std::strerror(errno);
  if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
  if (!error.empty()) {
    ::unlink(name.c_str());
    return "";
  }
  return name;
}

// The signals that end a drawing, and the child's end (SIGCHLD).
sigset_t interruptSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&set, signal);
  return set;
}

// Holds the interrupts and SIGCHLD for its lifetime, SIGCHLD at its default
// disposition so that the child's end can be waited for; restores both.
class HeldSignals {
 public:
  HeldSignals() {
    sigset_t held = interruptSignals();
    sigaddset(&held, SIGCHLD);
    ::sigprocmask(SIG_BLOCK, &held, &old_mask_);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    ::sigaction(SIGCHLD, &standard, &old_child_);
  }
  ~HeldSignals() {
    ::sigaction(SIGCHLD, &old_child_, nullptr);
    ::sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
  }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

  // An interrupt that is pending now, taken; 0 when none.
  static int takePending() {
    const sigset_t set = interruptSignals();
    const timespec now{0, 0};
    const int signal = ::sigtimedwait(&set, nullptr, &now);
    return signal > 0 ? signal : 0;
  }

 private:
  sigset_t old_mask_;
  struct sigaction old_child_ {};
};

// The child `argv` (argv[0] an absolute path) with every signal at its
// default disposition and none blocked; 0 with `error` set on failure.
pid_t startChild(const std::vector<std::string>& argv, std::string& error) {
  std::vector<char*> pointers;
  for (const std::string& argument : argv) pointers.push_back(const_cast<char*>(argument.c_str()));
  pointers.push_back(nullptr);
  posix_spawnattr_t attributes;
  ::posix_spawnattr_init(&attributes);
  sigset_t none, defaults = interruptSignals();
  sigemptyset(&none);
  sigaddset(&defaults, SIGCHLD);
  ::posix_spawnattr_setsigmask(&attributes, &none);
  ::posix_spawnattr_setsigdefault(&attributes, &defaults);
  ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t child = 0;
  const int failed = ::posix_spawn(&child, pointers[0], nullptr, &attributes, pointers.data(),
                                   environ);
  ::posix_spawnattr_destroy(&attributes);
  if (failed != 0) {
    error = "cannot start " + argv[0] + ": " + std::strerror(failed);
    return 0;
  }
  return child;
}

void waitFully(pid_t child, int& status) {
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

// Waits for `child` while the signals are held: its exit status, or -1
// with `error` set when it was killed; an interrupt ends the child first
// and is stored in `interrupt`.
int awaitChild(pid_t child, int& interrupt, std::string& error) {
  sigset_t awaited = interruptSignals();
  sigaddset(&awaited, SIGCHLD);
  int status = 0;
  for (;;) {
    const int signal = ::sigwaitinfo(&awaited, nullptr);
    if (signal < 0) continue;  // EINTR: a signal outside the set was handled
    if (signal == SIGCHLD) {
      if (::waitpid(child, &status, WNOHANG) == child) break;
      continue;
    }
    interrupt = signal;
    ::kill(child, SIGTERM);
    waitFully(child, status);
    return -1;
  }
  interrupt = HeldSignals::takePending();
  if (WIFSIGNALED(status)) {
    error = "the plot script was ended by signal " + std::to_string(WTERMSIG(status));
    return -1;
  }
  return WEXITSTATUS(status);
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
  const HeldSignals held;
  std::string error;
  const std::string csv =
      writeNewFile(temporaryFolder() + "/kavenor-margin-XXXXXX.csv", 4, gapsCsv(content), error);
  if (csv.empty()) return {"cannot write the temporary file of gaps: " + error, 0};
  const std::string partial = writeNewFile(partialPattern(picture), 4, "", error);
  if (partial.empty()) {
    ::unlink(csv.c_str());
    return {"cannot create a picture beside '" + picture + "': " + error, 0};
  }
  int status = -1;
  if (const pid_t child =
          startChild({KAVENOR_PYTHON, *script, csv, partial, content.title, content.verdict},
                     outcome.error)) {
    status = awaitChild(child, outcome.interrupt, outcome.error);
  }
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
