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
#include <chrono>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <utility>

namespace kavenor::testing {

namespace {

// How long a program has to end on the timeout's signal before SIGKILL.
constexpr std::chrono::seconds kTimeoutGrace{10};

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


struct Pipes {
  int in[2], out[2], err[2];
};

Pipes openPipes(bool output_on_terminal, bool error_on_terminal) {
  Pipes pipes;
  if (::pipe2(pipes.in, O_CLOEXEC) || ::pipe2(pipes.out, O_CLOEXEC) ||
      ::pipe2(pipes.err, O_CLOEXEC)) {
    throw std::runtime_error("pipe failed");
  }
  if (output_on_terminal) {
    ::close(pipes.out[0]);
    ::close(pipes.out[1]);
    std::tie(pipes.out[0], pipes.out[1]) = openRawTerminal();
  }
  if (error_on_terminal) {
    ::close(pipes.err[0]);
    ::close(pipes.err[1]);
    std::tie(pipes.err[0], pipes.err[1]) = openRawTerminal();
  }
  return pipes;
}

// Starts the program in `folder` on the child's ends of `pipes`.
pid_t startProgram(const std::filesystem::path& folder, const ProgramOptions& options,
                   const Pipes& pipes) {
  // Built before the fork: the child only execs.
  std::vector<char*> argv{const_cast<char*>(options.binary.c_str())};
  for (const std::string& argument : options.arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    ::dup2(pipes.in[0], 0);
    ::dup2(pipes.out[1], 1);
    ::dup2(pipes.err[1], 2);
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
  ::close(pipes.in[0]);
  ::close(pipes.out[1]);
  ::close(pipes.err[1]);
  return child;
}

// Feeds the program its input and collects its output until both output
// streams end or the timeout passes, acting once when the output shows
// what the options wait for.
class Exchange {
 public:
  Exchange(pid_t child, const Pipes& pipes, const std::string& input,
           const ProgramOptions& options)
      : child_(child), input_(input), options_(options), in_fd_(pipes.in[1]),
        out_fd_(pipes.out[0]), err_fd_(pipes.err[0]),
        waits_for_output_(options.signal_to_send != 0 || options.when_output_seen) {
    if (input_.empty() && !waits_for_output_) closeInput();
    // A write takes what the pipe has room for: a program that writes its
    // output while it still reads (a filter) is not left blocked on a full
    // output pipe while this side waits to write the rest of the input.
    if (in_fd_ >= 0) ::fcntl(in_fd_, F_SETFL, ::fcntl(in_fd_, F_GETFL) | O_NONBLOCK);
  }

  void run(ProgramResult& result) {
    const auto deadline = std::chrono::steady_clock::now() + options_.timeout;
    while (out_fd_ >= 0 || err_fd_ >= 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(child_, options_.timeout_signal);
        result.timed_out = true;
        break;
      }
      if (!step(result)) break;
      actOnOutput(result.out);
    }
    closeInput();
  }

 private:
  bool step(ProgramResult& result) {
    pollfd fds[3];
    int count = 0;
    int out_index = -1, err_index = -1, in_index = -1;
    if (out_fd_ >= 0) { out_index = count; fds[count++] = {out_fd_, POLLIN, 0}; }
    if (err_fd_ >= 0) { err_index = count; fds[count++] = {err_fd_, POLLIN, 0}; }
    if (in_fd_ >= 0 && written_ < input_.size()) {
      in_index = count;
      fds[count++] = {in_fd_, POLLOUT, 0};
    }
    if (::poll(fds, static_cast<nfds_t>(count), 200) < 0 && errno != EINTR) return false;
    drain(fds, out_index, out_fd_, result.out);
    drain(fds, err_index, err_fd_, result.err);
    if (in_index >= 0 && (fds[in_index].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t n = ::write(in_fd_, input_.data() + written_, input_.size() - written_);
      if (n > 0) written_ += static_cast<std::size_t>(n);
      const bool failed = n < 0 && errno != EAGAIN && errno != EINTR;
      if ((failed || written_ == input_.size()) && !waits_for_output_) closeInput();
    }
    return true;
  }

  static void drain(const pollfd* fds, int index, int& fd, std::string& into) {
    if (index < 0 || !(fds[index].revents & (POLLIN | POLLHUP | POLLERR))) return;
    char buffer[65536];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      into.append(buffer, static_cast<std::size_t>(n));
    } else {
      ::close(fd);
      fd = -1;
    }
  }

  void actOnOutput(const std::string& out) {
    if (!waits_for_output_ || acted_ || out.find(options_.signal_after_output) == std::string::npos) {
      return;
    }
    acted_ = true;
    if (options_.when_output_seen) {
      options_.when_output_seen(child_);
    } else {
      ::kill(child_, options_.signal_to_send);
    }
  }

  void closeInput() {
    if (in_fd_ >= 0) ::close(in_fd_);
    in_fd_ = -1;
  }

  pid_t child_;
  const std::string& input_;
  const ProgramOptions& options_;
  int in_fd_, out_fd_, err_fd_;
  const bool waits_for_output_;
  std::size_t written_ = 0;
  bool acted_ = false;
};

}  // namespace

ProgramResult runProgram(const std::filesystem::path& folder, const std::string& input,
                         const ProgramOptions& options) {
  Pipes pipes = openPipes(options.output_on_terminal, options.error_on_terminal);
  ::signal(SIGPIPE, SIG_IGN);
  pid_t child = startProgram(folder, options, pipes);
  ProgramResult result;
  Exchange(child, pipes, input, options).run(result);
  int status = 0;
  if (result.timed_out) {
    // A program that does not end on the timeout's signal either is killed:
    // the test fails instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + kTimeoutGrace;
    while (::waitpid(child, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  } else {
    ::waitpid(child, &status, 0);
  }
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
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
