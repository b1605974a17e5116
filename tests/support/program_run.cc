#include "support/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sched.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace kavenor::testing {

namespace {

// In the child: every signal at its default disposition and none blocked,
// as a batch system starts a job, whatever the test runner set for itself.
void defaultSignalDispositions() {
  for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// A pseudo-terminal in raw mode: {controlling side, terminal side}.
std::pair<int, int> openRawTerminal() {
  int controller = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (controller < 0 || ::grantpt(controller) != 0 || ::unlockpt(controller) != 0) {
    throw std::runtime_error("no pseudo-terminal");
  }
  int terminal = ::open(::ptsname(controller), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios mode;
  if (terminal < 0 || ::tcgetattr(terminal, &mode) != 0) {
    throw std::runtime_error("pseudo-terminal cannot be opened");
  }
  ::cfmakeraw(&mode);
  ::tcsetattr(terminal, TCSANOW, &mode);
  return {controller, terminal};
}

}  // namespace

ProgramResult runProgram(const std::filesystem::path& folder, const std::string& input,
                         const ProgramOptions& options) {
  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (::pipe2(in_pipe, O_CLOEXEC) || ::pipe2(out_pipe, O_CLOEXEC) ||
      ::pipe2(err_pipe, O_CLOEXEC)) {
    throw std::runtime_error("pipe failed");
  }
  if (options.error_on_terminal) {
    ::close(err_pipe[0]);
    ::close(err_pipe[1]);
    std::tie(err_pipe[0], err_pipe[1]) = openRawTerminal();
  }
  ::signal(SIGPIPE, SIG_IGN);
  std::vector<char*> argv{const_cast<char*>(options.binary.c_str())};
  for (const std::string& argument : options.arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    ::dup2(in_pipe[0], 0);
    ::dup2(out_pipe[1], 1);
    ::dup2(err_pipe[1], 2);
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    if (options.one_core) {
      cpu_set_t set;
      CPU_ZERO(&set);
      CPU_SET(0, &set);
      ::sched_setaffinity(0, sizeof set, &set);
    }
    defaultSignalDispositions();
    if (options.in_child) options.in_child();
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(in_pipe[0]);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);

  ProgramResult result;
  std::size_t written = 0;
  int in_fd = in_pipe[1];
  bool signalled = false;
  bool want_signal = options.signal_to_send != 0;
  auto close_input = [&] {
    if (in_fd >= 0) ::close(in_fd);
    in_fd = -1;
  };
  if (input.empty() && !want_signal) close_input();
  auto deadline = std::chrono::steady_clock::now() + options.timeout;
  int out_fd = out_pipe[0], err_fd = err_pipe[0];
  while (out_fd >= 0 || err_fd >= 0) {
    pollfd fds[3];
    int count = 0;
    int out_index = -1, err_index = -1, in_index = -1;
    if (out_fd >= 0) { out_index = count; fds[count++] = {out_fd, POLLIN, 0}; }
    if (err_fd >= 0) { err_index = count; fds[count++] = {err_fd, POLLIN, 0}; }
    if (in_fd >= 0 && written < input.size()) { in_index = count; fds[count++] = {in_fd, POLLOUT, 0}; }
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, options.timeout_signal);
      result.timed_out = true;
      break;
    }
    if (::poll(fds, static_cast<nfds_t>(count), 200) < 0 && errno != EINTR) break;
    char buffer[65536];
    auto drain = [&](int index, int& fd, std::string& into) {
      if (index < 0 || !(fds[index].revents & (POLLIN | POLLHUP | POLLERR))) return;
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) {
        into.append(buffer, static_cast<std::size_t>(n));
      } else {
        ::close(fd);
        fd = -1;
      }
    };
    drain(out_index, out_fd, result.out);
    drain(err_index, err_fd, result.err);
    if (in_index >= 0 && (fds[in_index].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t n = ::write(in_fd, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n < 0 || written == input.size()) {
        if (!want_signal) close_input();
      }
    }
    if (want_signal && !signalled &&
        result.out.find(options.signal_after_output) != std::string::npos) {
      ::kill(child, options.signal_to_send);
      signalled = true;
    }
  }
  close_input();
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

std::string answers(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::string crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

std::string reportLines(const std::string& err) {
  std::string lines;
  std::size_t start = 0;
  while (start < err.size()) {
    std::size_t end = err.find('\n', start);
    if (end == std::string::npos) end = err.size();
    std::string line = err.substr(start, end - start);
    if (line.rfind("module ", 0) == 0) break;
    lines += line + "\n";
    start = end + 1;
  }
  return lines;
}

}  // namespace kavenor::testing
