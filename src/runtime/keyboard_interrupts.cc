#include "runtime/keyboard_interrupts.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "runtime/file_slots.h"
#include "runtime/report.h"

namespace kavenor {
namespace {

struct InterruptEvent {
  int signal;
  const char* event;
  int exit_status;
};

// An interrupted run is not a success, so the interrupt key ends it with the
// shell's status for SIGINT rather than 0.
constexpr InterruptEvent kEvents[] = {
    {SIGINT, "control-C", 130},
    {SIGQUIT, "control-BREAK", 1},
    {SIGHUP, "window-CLOSE", 2},
};

extern "C" void onInterrupt(int signal) {
  for (const InterruptEvent& event : kEvents) {
    if (event.signal != signal) continue;
    reportInterrupt(kInterruptNumber, event.event);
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
