#include "textio/keyboard_interrupts.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "textio/file_slots.h"
#include "textio/routine_stack.h"
#include "textio/run_end.h"

namespace kavenor {
namespace {

struct InterruptEvent {
  int signal;
  const char* report;
  int exit_status;
};

// An interrupted run is not a success, so the interrupt key ends it with the
// shell's status for SIGINT rather than 0.
constexpr InterruptEvent kEvents[] = {
    {SIGINT, ": error (200): program aborting due to control-C event\n", 130},
    {SIGQUIT, ": error (200): program aborting due to control-BREAK event\n", 1},
    {SIGHUP, ": error (200): program aborting due to window-CLOSE event\n", 2},
};

void writeAll(const char* text) {
  std::size_t length = std::strlen(text);
  while (length > 0) {
    ssize_t n = ::write(STDERR_FILENO, text, length);
    if (n <= 0) return;
    text += n;
    length -= static_cast<std::size_t>(n);
  }
}

extern "C" void onInterrupt(int signal) {
  for (const InterruptEvent& event : kEvents) {
    if (event.signal != signal) continue;
    writeAll(kReportTag);
    writeAll(event.report);
    RoutineStack::writeActiveListing(STDERR_FILENO);
    closeSlotsForSignal();
    ::_exit(event.exit_status);
  }
}

sigset_t interruptSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const InterruptEvent& event : kEvents) sigaddset(&set, event.signal);
  return set;
}

}  // namespace

void installKeyboardInterrupts() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = onInterrupt;
  action.sa_mask = interruptSet();
  for (const InterruptEvent& event : kEvents) {
    sigaction(event.signal, &action, nullptr);
  }
  // A reader that went away, or a file-size limit of the batch system, is a
  // failed write, reported, not a silent death.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

void blockKeyboardInterrupts() {
  sigset_t set = interruptSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

}  // namespace kavenor
