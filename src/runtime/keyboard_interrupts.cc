#include "runtime/keyboard_interrupts.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include "records/descriptor_write.h"
#include "runtime/file_slots.h"
#include "runtime/routine_stack.h"
#include "runtime/run_end.h"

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

// The decimal digits of the event number, made before any handler runs: a
// handler may not format numbers.
constexpr std::array<char, 12> kNumberText = [] {
  std::array<char, 12> text{};
  char reversed[12] = {};
  int count = 0;
  for (int n = kInterruptNumber; n > 0 || count == 0; n /= 10) {
    reversed[count++] = static_cast<char>('0' + n % 10);
  }
  for (int i = 0; i < count; ++i) text[static_cast<std::size_t>(i)] = reversed[count - 1 - i];
  return text;
}();

// Appends `text` at `out`, within `end`; returns the new end of the text.
char* append(char* out, const char* end, const char* text) {
  while (*text != '\0' && out < end) *out++ = *text++;
  return out;
}

// Writes the report line of `event` in one piece, without allocating.
void writeReport(const InterruptEvent& event) {
  char line[160];
  const char* end = line + sizeof line;
  char* out = append(line, end, kReportTag);
  out = append(out, end, ": error (");
  out = append(out, end, kNumberText.data());
  out = append(out, end, "): program aborting due to ");
  out = append(out, end, event.event);
  out = append(out, end, " event\n");
  writeFully(STDERR_FILENO, line, static_cast<std::size_t>(out - line));
}

extern "C" void onInterrupt(int signal) {
  for (const InterruptEvent& event : kEvents) {
    if (event.signal != signal) continue;
    writeReport(event);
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
