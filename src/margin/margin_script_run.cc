#include "margin/margin_script_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "command/terminal_text_output.h"
#include "runtime/report.h"

namespace kavenor {
namespace {

// The signals that end a drawing (SIGCHLD, the child's end, beside them).
sigset_t interruptSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&set, signal);
  return set;
}

// An interrupt that is pending now, taken; 0 when none.
int takePendingInterrupt() {
  const sigset_t set = interruptSignals();
  const timespec now{0, 0};
  const int signal = ::sigtimedwait(&set, nullptr, &now);
  return signal > 0 ? signal : 0;
}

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

// In the child, before exec: ends with its parent (also a parent killed
// by SIGKILL), every signal at its default disposition but SIGUSR1
// (ignored, as the command ignores it) and none blocked,
// standard error on `error_fd`, each descriptor handed over at its number.
// Async-signal-safe calls only.
[[noreturn]] void becomeScript(char* const* argv, int error_fd, const std::vector<HandedDescriptor>& handed,
                               pid_t parent) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(127);  // the parent is gone already
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  for (int signal = 1; signal < NSIG; ++signal) ::sigaction(signal, &standard, nullptr);
  // A progress request, which the command ignores, must not end the script.
  struct sigaction ignored {};
  ignored.sa_handler = SIG_IGN;
  ::sigaction(SIGUSR1, &ignored, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::dup2(error_fd, STDERR_FILENO);
  // Moved above the numbers first, so that no handed descriptor overwrites
  // another one before it is handed.
  int moved[8];
  const std::size_t count = std::min<std::size_t>(handed.size(), 8);
  for (std::size_t k = 0; k < count; ++k) moved[k] = ::fcntl(handed[k].fd, F_DUPFD, 10);
  for (std::size_t k = 0; k < count; ++k) {
    ::dup2(moved[k], handed[k].number);
    ::close(moved[k]);
  }
  ::execv(argv[0], argv);
  ::_exit(127);
}

// The child `argv` (argv[0] an absolute path) started; 0 with `error` set
// on failure.
pid_t startChild(const std::vector<std::string>& argv, int error_fd,
                 const std::vector<HandedDescriptor>& handed, std::string& error) {
  std::vector<char*> pointers;
  for (const std::string& argument : argv) pointers.push_back(const_cast<char*>(argument.c_str()));
  pointers.push_back(nullptr);
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child == 0) becomeScript(pointers.data(), error_fd, handed, parent);
  if (child < 0) {
    error = "cannot start " + argv[0] + ": " + std::strerror(errno);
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
    if (interrupt == 0) interrupt = takePendingInterrupt();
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

}  // namespace

HeldInterrupts::HeldInterrupts() {
  sigset_t held = interruptSignals();
  sigaddset(&held, SIGCHLD);
  ::sigprocmask(SIG_BLOCK, &held, &old_mask_);
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  ::sigaction(SIGCHLD, &standard, &old_child_);
}

HeldInterrupts::~HeldInterrupts() {
  ::sigaction(SIGCHLD, &old_child_, nullptr);
  ::sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
}

int runScript(const std::vector<std::string>& argv, const std::vector<HandedDescriptor>& handed,
              int& interrupt, std::string& error) {
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
    error = std::string("cannot start the plot script: ") + std::strerror(errno);
    return -1;
  }
  const pid_t child = startChild(argv, pipe_fds[1], handed, error);
  ::close(pipe_fds[1]);
  if (child == 0) {
    ::close(pipe_fds[0]);
    return -1;
  }
  return ScriptRun(child, pipe_fds[0]).await(interrupt, error);
}

}  // namespace kavenor
