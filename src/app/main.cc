// kavenor: Fingerprints of fullerene isomers from their adjacency spectra,
// and the correspondence of isomers between two lists of them.
#include <unistd.h>

#include <string>
#include <vector>

#include "app/dialogue.h"
#include "app/messages.h"
#include "app/program_arguments.h"
#include "records/descriptor_write.h"
#include "runtime/keyboard_interrupts.h"
#include "runtime/progress_signal.h"
#include "runtime/report.h"

#ifdef KAVENOR_MPI
#include <mpi.h>

#include <cstdio>

#include "cluster/compute_rank.h"
#include "cluster/dispatcher.h"
#include "cluster/mpi_session.h"
#else
#include "runtime/launcher_tasks.h"
#endif

namespace {

int runPlain(bool resume, kavenor::OutsideFlows* outside = nullptr) {
  kavenor::installKeyboardInterrupts();
  kavenor::installProgressRequest();
  return kavenor::runDialogue(outside, resume);
}

// Writes `text` whole to `fd`; the exit status 0, or 1 when it cannot.
int writeText(int fd, const std::string& text) {
  return kavenor::writeFully(fd, text.data(), text.size()) == text.size() ? 0 : 1;
}

// The actions of the command line that end before the dialogue; -1 for the
// dialogue.
int answerCommandLine(kavenor::ProgramAction action, const std::vector<std::string>& arguments) {
  using kavenor::ProgramAction;
  switch (action) {
    case ProgramAction::kHelp: return writeText(STDOUT_FILENO, kavenor::messages::kHelp);
    case ProgramAction::kVersion:
      return writeText(STDOUT_FILENO, std::string(kavenor::messages::kReportTag) + " " +
                                          KAVENOR_VERSION + "\n");
    case ProgramAction::kUsageError:
      kavenor::reportLine(kavenor::usageErrorLine(arguments));
      return kavenor::kUsageStatus;
    case ProgramAction::kDialogue:
    case ProgramAction::kResume: return -1;
  }
  return -1;
}

}  // namespace

#ifdef KAVENOR_MPI
// Under MPI rank 0 is the program users know; every other rank computes.
// Rank 0's exit status is the job's: mpirun reports the first non-zero
// status, and every compute rank ends with 0 unless it failed. Started
// without a launcher it is the plain program.
int main(int argc, char** argv) {
  kavenor::setReportTag(kavenor::messages::kReportTag);
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const kavenor::ProgramAction action = kavenor::parseProgramArguments(arguments);
  if (int status = answerCommandLine(action, arguments); status >= 0) return status;
  const bool resume = action == kavenor::ProgramAction::kResume;
  if (!kavenor::MpiSession::launched()) return runPlain(resume);
  kavenor::MpiSession session;
  if (session.rank() != 0) {
    // Rank 0 reports a termination request; a compute rank ends quietly.
    kavenor::installQuietTermination();
    return kavenor::runComputeRank();
  }
  int status = 0;
  {
    kavenor::Dispatcher flows;
    status = runPlain(resume, &flows);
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
#else
// Every task of a launcher would run a dialogue of its own and write the
// same files, so the build without MPI refuses a start as one of several.
int main(int argc, char** argv) {
  kavenor::setReportTag(kavenor::messages::kReportTag);
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const kavenor::ProgramAction action = kavenor::parseProgramArguments(arguments);
  if (int status = answerCommandLine(action, arguments); status >= 0) return status;
  if (kavenor::startedAsOneOfSeveralTasks()) {
    kavenor::reportLine(kavenor::messages::kPlainBuildUnderLauncher);
    return kavenor::kUsageStatus;
  }
  return runPlain(action == kavenor::ProgramAction::kResume);
}
#endif
