// kavenor: Fingerprints of fullerene isomers from their adjacency spectra,
// and the correspondence of isomers between two lists of them. The build
// without MPI; mpi_main.cc is the one with it.
#include "app/messages.h"
#include "app/program_arguments.h"
#include "app/program_start.h"
#include "runtime/launcher_tasks.h"
#include "runtime/report.h"

// Every task of a launcher would run a dialogue of its own and write the
// same files, so the build without MPI refuses a start as one of several.
int main(int argc, char** argv) {
  bool resume = false;
  if (int status = kavenor::answerCommandLine(argc, argv, resume); status >= 0) return status;
  if (kavenor::startedAsOneOfSeveralTasks()) {
    kavenor::reportLine(kavenor::messages::kPlainBuildUnderLauncher);
    return kavenor::kUsageStatus;
  }
  return kavenor::runDialogueProgram(resume);
}
