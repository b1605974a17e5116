// kavenor: Fingerprints of fullerene isomers from their adjacency spectra,
// and the correspondence of isomers between two lists of them.
#include "app/dialogue.h"
#include "app/messages.h"
#include "runtime/keyboard_interrupts.h"
#include "runtime/report.h"

#ifdef KAVENOR_MPI
#include <mpi.h>

#include <cstdio>

#include "cluster/compute_rank.h"
#include "cluster/dispatcher.h"
#include "cluster/mpi_session.h"
#endif

namespace {

int runPlain(kavenor::OutsideFlows* outside = nullptr) {
  kavenor::installKeyboardInterrupts();
  return kavenor::runDialogue(outside);
}

}  // namespace

#ifdef KAVENOR_MPI
// Under MPI rank 0 is the program users know; every other rank computes.
// Rank 0's exit status is the job's: mpirun reports the first non-zero
// status, and every compute rank ends with 0 unless it failed. Started
// without a launcher it is the plain program.
int main() {
  kavenor::setReportTag(kavenor::messages::kReportTag);
  if (!kavenor::MpiSession::launched()) return runPlain();
  kavenor::MpiSession session;
  if (session.rank() != 0) return kavenor::runComputeRank();
  int status = 0;
  {
    kavenor::Dispatcher flows;
    status = runPlain(&flows);
    const bool ended = flows.close();
    // Every file is closed and the status chosen: a rank that did not end,
    // or one given up on (frozen: MPI_Finalize would wait for it), is ended
    // with the whole job.
    if (!ended || flows.ranksLeftBehind()) {
      std::fflush(nullptr);
      MPI_Abort(MPI_COMM_WORLD, !ended && status == 0 ? 1 : status);
    }
  }
  return status;
}
#else
int main() {
  kavenor::setReportTag(kavenor::messages::kReportTag);
  return runPlain();
}
#endif
