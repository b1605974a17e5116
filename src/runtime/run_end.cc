#include "runtime/run_end.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "records/descriptor_write.h"
#include "runtime/console.h"
#include "runtime/file_slots.h"
#include "runtime/progress_signal.h"
#include "runtime/routine_stack.h"

namespace kavenor {
namespace {

void writeStandardError(const std::string& text) {
  writeFully(STDERR_FILENO, text.data(), text.size());
}

// On a terminal a file name's control bytes show as '?', so that a name
// cannot drive the terminal; elsewhere the bytes stay as they are.
void report(const RunStop& stop) {
  clearLiveLine();
  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  std::string text;
  if (!stop.systemText().empty()) {
    text += std::string(kReportTag) + ": " + stop.systemText() + "\n";
  }
  text += std::string(kReportTag) + ": severe (" +
          std::to_string(stop.number()) + "): " +
          (terminal ? stop.messageForTerminal() : stop.message()) + "\n";
  writeStandardError(text);
  RoutineStack::writeListing(STDERR_FILENO, RoutineStack::atStop());
}

}  // namespace

void waitForLine() {
  consoleOutput().writeFreeForm({FreeText{"(press Enter to continue)"}});
  try {
    consoleInput().takeRecord(Framing::kFixedLayout);
  } catch (const RunStop& stop) {
    // The end of input ends the wait like any line; a failing read stays a stop.
    if (stop.code() != StopCode::kEndOfFile) throw;
  }
}

int endRun() {
  try {
    closeAllSlots();
  } catch (const RunStop& stop) {
    return finishWithStop(stop);
  }
  return 0;
}

int finishWithStop(const RunStop& stop) {
  report(stop);
  try {
    closeAllSlots();
  } catch (const RunStop& close_stop) {
    report(close_stop);
    return close_stop.number();
  }
  return stop.number();
}

void endProcessClosingSlots(int status) {
  try {
    closeAllSlots();
  } catch (const RunStop& stop) {
    std::_Exit(finishWithStop(stop));
  }
  std::_Exit(status);
}

}  // namespace kavenor
