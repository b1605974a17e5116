// The one reporting layer: every line that a program of this project writes
// to standard error goes through these functions, each line beginning with
// the program's tag. A progress line kept in place on a terminal
// (progress_signal.h) is erased before any of them writes.
#pragma once

#include <string_view>

#include "records/run_stop.h"
#include "runtime/routine_stack.h"

namespace kavenor {

// Sets the tag that begins every report line ("kavenor", "kavenor-margin").
// Called once at the start of main, before any thread starts; `tag` must
// live as long as the process (a string literal). Until then the tag is
// "kavenor".
void setReportTag(const char* tag);
const char* reportTag();

// Writes "<tag>: <text>" and a line end to standard error in one write.
void reportLine(std::string_view text);

// Writes the report of a bad command line: "<tag>: <reason>", then the line
// "Try '<tag> --help' for the usage."
void reportUsageError(std::string_view reason);

// Reports `stop`: the system-error line when it has one, the report line
// "<tag>: severe (N): <message>", and the listing of the routines active
// where it was raised. On a terminal the file name's control bytes show as
// '?', so that a name cannot drive the terminal.
void reportStop(const RunStop& stop);

// Writes "<tag>: error (<number>): program aborting due to <event> event"
// and the listing of the routines active now. Async-signal-safe: for the
// handler of the keyboard interrupts on the main flow.
void reportInterrupt(int number, const char* event);

// A report that belongs to standard output (the solver's complaint about its
// arguments): `line` as one fixed-layout record of the console. A standard
// output that is gone is not reported, the run ends all the same.
void reportOnConsoleOutput(std::string_view line);

}  // namespace kavenor
