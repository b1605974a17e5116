// The plot script's run: a child process started and waited for while
// the interrupts are held, so that an interrupt ends the script too and
// the caller can clean up before it ends.
#pragma once

#include <signal.h>

#include <string>
#include <vector>

namespace kavenor {

// Holds SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGCHLD for its lifetime
// (blocked, to be taken by runScript), SIGCHLD at its default disposition
// so that the child's end can be waited for; restores the mask and
// SIGCHLD's disposition when it ends. For a single-threaded process.
class HeldInterrupts {
 public:
  HeldInterrupts();
  ~HeldInterrupts();
  HeldInterrupts(const HeldInterrupts&) = delete;
  HeldInterrupts& operator=(const HeldInterrupts&) = delete;

 private:
  sigset_t old_mask_;
  struct sigaction old_child_ {};
};

// A descriptor of the command that the script gets as `number`.
struct HandedDescriptor {
  int fd;
  int number;  // 3 or above
};

// Runs `argv` (argv[0] an absolute path; no shell, no search of PATH)
// while a HeldInterrupts lives, with every signal but SIGUSR1 (ignored) at
// its default disposition in the child and `handed` (at most 8) open there at their
// numbers. The child is ended by SIGKILL when the command ends first,
// however it ends. Each line that the child writes to its standard error is
// reported (runtime/report.h), shown safely on a terminal. Returns the
// child's exit status, or -1 with `error` set when it could not run or was
// killed, or -1 with `interrupt` set to the held signal that arrived: the
// child was then sent SIGTERM and waited for.
int runScript(const std::vector<std::string>& argv, const std::vector<HandedDescriptor>& handed,
              int& interrupt, std::string& error);

}  // namespace kavenor
