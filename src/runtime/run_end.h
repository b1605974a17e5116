// How a run ends: the final wait, the normal end, and the report of a stop.
#pragma once

#include <string_view>

#include "records/run_stop.h"

namespace kavenor {

// Writes `prompt`, the final wait's own text, to standard output as a
// free-form record and reads one line of standard input; returns whatever
// the line holds, also at end of input.
void waitForLine(std::string_view prompt);

// Closes every slot, keeping its file; returns the exit status 0 of a
// normal end (or the close stop's number when a close fails, reported).
int endRun();

// Reports `stop` on standard error (reportStop of runtime/report.h), closes
// every slot and returns the exit status: the stop's number, or that of the
// close stop when closing a slot fails.
int finishWithStop(const RunStop& stop);

// Ends the process at once with `status` after closing every slot, for the
// library's own error handler; nothing is reported.
[[noreturn]] void endProcessClosingSlots(int status);

}  // namespace kavenor
