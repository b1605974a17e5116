// The progress request (SIGUSR1) and the progress line kept on a terminal.
#pragma once

#include <cstddef>

namespace kavenor {

// From now on SIGUSR1 asks for one progress line instead of ending the
// process; worker threads keep it away with blockKeyboardInterrupts.
void installProgressRequest();

// Whether a progress line was asked for since the last call; clears it.
bool takeProgressRequest();

// Writes `line` (no line end) to standard error in place of the line kept
// there until now, and keeps it as the line shown.
void showLiveLine(const char* line, std::size_t length);

// Blanks the line kept on standard error, if there is one, and puts the
// cursor back at its start. Async-signal-safe: the reports of a stop and an
// interrupt call it before they write.
void clearLiveLine();

}  // namespace kavenor
