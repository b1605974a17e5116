// The whole life of a compute rank (ranks 1 .. size - 1 of an MPI job).
#pragma once

namespace kavenor {

// Greets rank 0 with its worker count, receives batches, computes their
// Fingerprints on the workers it can start and sends them back with their
// isomer numbers, until rank 0 says to end. A rank that can start no worker,
// or has no memory for a batch, withdraws (rank 0 computes its share
// elsewhere) and then waits for the end. Returns the exit status of the
// rank: 0, also after withdrawing, or 1 after a broken message or an MPI
// failure, reported on standard error. Raises nothing.
int runComputeRank();

}  // namespace kavenor
