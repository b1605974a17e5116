// kavenor with the MPI transport: the program of main.cc on rank 0, the
// compute ranks on every other rank of a job.
#include <mpi.h>

#include <cstdio>

#include "app/program_start.h"
#include "cluster/compute_rank.h"
#include "cluster/dispatcher.h"
#include "cluster/mpi_session.h"
#include "runtime/keyboard_interrupts.h"

// Under MPI rank 0 is the program users know; every other rank computes.
// Rank 0's exit status is the job's: mpirun reports the first non-zero
// status, and every compute rank ends with 0 unless it failed. Started
// without a launcher it is the plain program.
int main(int argc, char** argv) {
  bool resume = false;
  if (int status = kavenor::answerCommandLine(argc, argv, resume); status >= 0) return status;
  if (!kavenor::MpiSession::launched()) return kavenor::runDialogueProgram(resume);
  kavenor::MpiSession session;
  if (session.rank() != 0) {
    // Rank 0 reports a termination request; a compute rank ends quietly.
    kavenor::installQuietTermination();
    return kavenor::runComputeRank();
  }
  int status = 0;
  {
    kavenor::Dispatcher flows;
    status = kavenor::runDialogueProgram(resume, &flows);
    const bool ended = flows.close();
    // Every file is closed and the status chosen: a rank that did not end,
    // or one given up on (frozen: MPI_Finalize would wait for it), is ended
    // with the whole job.
    if (!ended || flows.ranksLeftBehind()) {
      std::fflush(nullptr);
      // The launcher's SIGTERM that ends the job ends rank 0 too: its
      // report is made.
      kavenor::installQuietTermination();
      MPI_Abort(MPI_COMM_WORLD, !ended && status == 0 ? 1 : status);
    }
  }
  // A rank that froze after its goodbye would hold MPI's end.
  session.endWithin(status);
  return status;
}
