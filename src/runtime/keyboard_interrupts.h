// The keyboard interrupts and the termination requests that end a run at
// any moment.
#pragma once

namespace kavenor {

// Event number of an interrupt report.
inline constexpr int kInterruptNumber = 200;

// From now on the interrupt key (SIGINT, exit status 130), the break key
// (SIGQUIT, exit status 1), the closing of the terminal (SIGHUP, exit
// status 2), a termination request (SIGTERM: a batch system's time limit or
// cancel, `kill`; exit status 143) and the end of the CPU-time limit
// (SIGXCPU, exit status 152) end the run at once, from the main flow: a
// report on standard error, the listing of active routines, every slot
// closed with its file kept. The main flow handles them between two system
// calls, so a write to a file that was under way is complete first: files
// keep whole records and blocks. A closed pipe and a file-size limit fail
// the write at hand (the write stop) instead of ending the process. Called
// once, by the main flow, before any other thread is started.
void installKeyboardInterrupts();

// For a process that only computes for another (an MPI compute rank): a
// termination request or the end of the CPU-time limit ends it at once,
// without a report, with the same exit status as above; a progress request
// (SIGUSR1) is ignored.
void installQuietTermination();

// Keeps the keyboard interrupts and termination requests away from the
// calling thread, so that they are always handled by the main flow. For
// worker threads.
void blockKeyboardInterrupts();

}  // namespace kavenor
