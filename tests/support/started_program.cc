/*
 * Forks a program whose input is a pipe held by the test and whose output streams go to files in a
 * folder of its own. The constructor starts it, feed() writes to the pipe, and wait() closes the
 * pipe, reaps the child and reads the files back. Feeding has to come before closeInput() or
 * wait(), since both give up the pipe.
 */
#include "support/started_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace kavenor::testing {

StartedProgram::StartedProgram(const std::filesystem::path& folder, const std::string& binary,
                               const std::vector<std::string>& arguments,
                               const std::function<void()>& in_child) {
  int pipe_fds[2];
  // Close-on-exec keeps the child's copy of the write end out of the program, which would
  // otherwise never see end of input; the dup2 copies lose the flag.
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const std::string out = (streams_ / "stdout").string();
  const std::string err = (streams_ / "stderr").string();
  std::vector<char*> argv{const_cast<char*>(binary.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(pipe_fds[0], 0);
    ::dup2(out_fd, 1);
    ::dup2(err_fd, 2);
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (in_child) in_child();
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipe_fds[0]);
  input_ = pipe_fds[1];
}

StartedProgram::~StartedProgram() {
  // Once reaped, the pid may belong to another process, so it must not be signalled.
  if (waited_) return;
  ::kill(pid_, SIGKILL);
  wait();
}

bool StartedProgram::feed(std::string_view bytes) {
  // A closed pipe is a failed write here, not a death of the test.
  struct sigaction ignore {}, before {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &before);
  bool whole = true;
  while (!bytes.empty()) {
    // A write may take only part of the bytes; the loop goes on with the rest.
    const ssize_t n = ::write(input_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      whole = false;
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  ::sigaction(SIGPIPE, &before, nullptr);
  return whole;
}

void StartedProgram::closeInput() {
  if (input_ >= 0) ::close(input_);
  // The -1 makes a second call do nothing, as when wait() follows closeInput().
  input_ = -1;
}

ProgramResult StartedProgram::wait() {
  // Comes before waitpid: a program that reads to end of input would otherwise keep both sides
  // waiting.
  closeInput();
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  waited_ = true;
  ProgramResult result;
  result.out = readFile(streams_ / "stdout");
  result.err = readFile(streams_ / "stderr");
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

}  // namespace kavenor::testing
