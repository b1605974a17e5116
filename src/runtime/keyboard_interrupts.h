// The keyboard interrupts that end a run at any moment.
#pragma once

namespace kavenor {

// Event number of an interrupt report.
inline constexpr int kInterruptNumber = 200;

// From now on the interrupt key (SIGINT, exit status 130), the break key
// (SIGQUIT, exit status 1) and the closing of the terminal (SIGHUP, exit
// status 2) end the run at once: a report on standard error, the listing of
// active routines, every slot closed with its file kept. A closed pipe and a
// file-size limit fail the write at hand (the write stop) instead of ending
// the process.
void installKeyboardInterrupts();

// Keeps the keyboard interrupts away from the calling thread, so that they
// are always handled by the main flow. For worker threads.
void blockKeyboardInterrupts();

}  // namespace kavenor
