#include "runtime/keyboard_interrupts.h"

#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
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
// shell's status for SIGINT rather than 0; a termination request and the
// CPU-time limit end it with the shell's status for the signal, 128 + its
// number (SIGTERM 15, SIGXCPU 24), as a death by the signal would.
constexpr InterruptEvent kEvents[] = {
    {SIGINT, "control-C", 130},
    {SIGQUIT, "control-BREAK", 1},
    {SIGHUP, "window-CLOSE", 2},
    {SIGTERM, "process-TERMINATE", 128 + SIGTERM},
    {SIGXCPU, "cpu-LIMIT", 128 + SIGXCPU},
};

// The events that a compute rank ends on without a report.
constexpr int kQuietSignals[] = {SIGTERM, SIGXCPU};

// The main flow's thread, set before any other thread exists.
volatile pid_t g_main_thread = 0;

// A thread that did not block the events (one a library started) hands the
// signal on to the main flow, so that no write of the main flow is cut.
bool handOnToMainFlow(int signal) {
  const pid_t main_thread = g_main_thread;
  if (main_thread == 0 || static_cast<pid_t>(::syscall(SYS_gettid)) == main_thread) return false;
  ::syscall(SYS_tgkill, ::getpid(), main_thread, signal);
  return true;
}

extern "C" void onInterrupt(int signal) {
  if (handOnToMainFlow(signal)) return;
  for (const InterruptEvent& event : kEvents) {
    if (event.signal != signal) continue;
    reportInterrupt(kInterruptNumber, event.event);
    closeSlotsForSignal();
    ::_exit(event.exit_status);
  }
}

extern "C" void onQuietTermination(int signal) { ::_exit(128 + signal); }

sigset_t interruptSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const InterruptEvent& event : kEvents) sigaddset(&set, event.signal);
  sigaddset(&set, SIGUSR1);  // the progress request, see progress_signal.h
  return set;
}

}  // namespace

void installKeyboardInterrupts() {
  g_main_thread = static_cast<pid_t>(::syscall(SYS_gettid));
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

void installQuietTermination() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = onQuietTermination;
  sigemptyset(&action.sa_mask);
  for (int signal : kQuietSignals) sigaction(signal, &action, nullptr);
  // The progress request is rank 0's to answer.
  signal(SIGUSR1, SIG_IGN);
}

void blockKeyboardInterrupts() {
  sigset_t set = interruptSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

}  // namespace kavenor
