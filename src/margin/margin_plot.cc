#include "margin/margin_plot.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "margin/margin_terminal_text.h"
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

// Reports every line that the script wrote to its standard error, so that
// they carry the command's tag like its own.
void reportScriptLines(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) reportLine(shownOn(STDERR_FILENO, text.substr(start, end - start)));
    start = end + 1;
  }
}

// The child `argv` (argv[0] an absolute path) with its standard error on
// `error_fd`, every signal at its default disposition and none blocked; 0
// with `error` set on failure.
pid_t startChild(const std::vector<std::string>& argv, int error_fd, std::string& error) {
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
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, error_fd, STDERR_FILENO);
  pid_t child = 0;
  const int failed = ::posix_spawn(&child, pointers[0], &actions, &attributes, pointers.data(),
                                   environ);
  ::posix_spawn_file_actions_destroy(&actions);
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

// The script's run, seen from the command: its standard error read as it
// comes (so that it never fills the pipe) and the held signals taken from
// a signal descriptor, until the script has ended and its standard error
// is closed.
class ScriptRun {
 public:
  ScriptRun(pid_t child, int error_fd) : child_(child), error_fd_(error_fd) {
    sigset_t awaited = interruptSignals();
    sigaddset(&awaited, SIGCHLD);
    signals_ = ::signalfd(-1, &awaited, SFD_CLOEXEC);
  }
  ~ScriptRun() {
    if (signals_ >= 0) ::close(signals_);
    if (error_fd_ >= 0) ::close(error_fd_);
  }
  ScriptRun(const ScriptRun&) = delete;
  ScriptRun& operator=(const ScriptRun&) = delete;

  // Waits for the script: its exit status, or -1 with `error` set when it
  // was killed; an interrupt ends the script first and is stored in
  // `interrupt`. What the script wrote to its standard error is reported.
  int await(int& interrupt, std::string& error) {
    while (!ended_ || error_fd_ >= 0) {
      if (signals_ < 0) {  // no signal descriptor: wait plainly
        drainError(true);
        waitFully(child_, status_);
        ended_ = true;
        break;
      }
      pollfd fds[2] = {{signals_, POLLIN, 0}, {error_fd_, POLLIN, 0}};
      if (::poll(fds, error_fd_ >= 0 ? 2 : 1, -1) < 0) continue;  // EINTR
      if (error_fd_ >= 0 && fds[1].revents != 0) drainError(false);
      if ((fds[0].revents & POLLIN) != 0 && takeSignal(interrupt)) break;
    }
    reportScriptLines(script_error_);
    if (interrupt == 0) interrupt = HeldSignals::takePending();
    if (interrupt != 0) return -1;
    if (WIFSIGNALED(status_)) {
      error = "the plot script was ended by signal " + std::to_string(WTERMSIG(status_));
      return -1;
    }
    return WEXITSTATUS(status_);
  }

 private:
  // Reads what the script wrote (all of it when `to_end`); closes the
  // descriptor at its end.
  void drainError(bool to_end) {
    char buffer[4096];
    do {
      const ssize_t n = ::read(error_fd_, buffer, sizeof buffer);
      if (n > 0) {
        script_error_.append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(error_fd_);
        error_fd_ = -1;
        return;
      }
    } while (to_end);
  }

  // Takes one held signal; true when it was an interrupt, which ends the
  // script at once.
  bool takeSignal(int& interrupt) {
    signalfd_siginfo info{};
    if (::read(signals_, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) return false;
    if (info.ssi_signo == SIGCHLD) {
      if (!ended_ && ::waitpid(child_, &status_, WNOHANG) == child_) ended_ = true;
      return false;
    }
    interrupt = static_cast<int>(info.ssi_signo);
    ::kill(child_, SIGTERM);
    if (!ended_) waitFully(child_, status_);
    ended_ = true;
    return true;
  }

  pid_t child_;
  int error_fd_;
  int signals_ = -1;
  int status_ = 0;
  bool ended_ = false;
  std::string script_error_;
};

// Runs the script `argv` while the signals are held: its exit status, or
// -1 with `error` set when it could not run or was killed, or with
// `interrupt` set when an interrupt ended it.
int runScript(const std::vector<std::string>& argv, int& interrupt, std::string& error) {
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
    error = std::string("cannot start the plot script: ") + std::strerror(errno);
    return -1;
  }
  const pid_t child = startChild(argv, pipe_fds[1], error);
  ::close(pipe_fds[1]);
  if (child == 0) {
    ::close(pipe_fds[0]);
    return -1;
  }
  return ScriptRun(child, pipe_fds[0]).await(interrupt, error);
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
