/*
 * Closes the file slots at the end of a run and turns a stop met on the way into a report and an
 * exit status.
 */
#include "runtime/run_end.h"

#include <cstdlib>

#include "runtime/console.h"
#include "runtime/file_slots.h"
#include "runtime/report.h"

namespace kavenor {

void waitForLine(std::string_view prompt) {
  consoleOutput().writeFreeForm({FreeText{prompt}});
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
  reportStop(stop);
  try {
    closeAllSlots();
  } catch (const RunStop& close_stop) {
    // Both stops are reported, but the later one decides the exit status.
    reportStop(close_stop);
    return close_stop.number();
  }
  return stop.number();
}

// std::_Exit runs no static destructors or atexit handlers, so the slots must be closed here
// first.
void endProcessClosingSlots(int status) {
  try {
    closeAllSlots();
  } catch (const RunStop& stop) {
    std::_Exit(finishWithStop(stop));
  }
  std::_Exit(status);
}

}  // namespace kavenor
