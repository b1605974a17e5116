// What the tests of whole jobs share: mpirun's command line, a run of the
// program on a graph file (with or without mpirun) and what it leaves, and
// the pid of a rank that mpirun started.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/text_lines.h"

namespace kavenor::testing {

inline constexpr int kC60Atoms = 60;
inline constexpr int kC60IsomerCount = 1812;

// mpirun with `ranks` ranks over the transport `btl` alone. Open MPI
// refuses to start as root (as CI runs) unless allowed in its environment,
// which this sets for the test process and so for what it starts.
std::vector<std::string> launcher(const std::string& btl, int ranks = KAVENOR_TEST_RANKS);

// Runs `command` (a launcher and what it starts) instead of kavenor itself;
// an empty command leaves kavenor.
void launchWith(ProgramOptions& options, const std::vector<std::string>& command);

// What a run leaves for a user to see; standard error with the run's folder
// and the routine listing's code addresses put to fixed words.
struct Seen {
  int status = -1;
  bool timed_out = false;
  std::string out, err, result, listing, relation;
};

// The compute branch on `graph` (`atoms` atoms, `isomers` isomers, with the
// listing) in a new folder that every user may write, then the end of the
// dialogue. `command` as for launchWith(); `options` as for runProgram()
// (its binary and arguments are set from `command`).
Seen runOnGraph(const std::string& graph, int atoms, int isomers,
                const std::vector<std::string>& command, ProgramOptions options = {});

// Expects of a job what `single` (one process) left: status 0, the same
// standard output and error, and the same files.
void expectWhatOneProcessLeft(const Seen& job, const Seen& single);

// The child of `launcher` whose environment names it rank `rank`, or 0
// when there is none.
pid_t childOfRank(pid_t launcher, int rank);

// The state letter of process `pid` (as /proc shows it: 'T' stopped, 'Z'
// ended and not yet reaped, ...), or 0 when there is no such process.
char processState(pid_t pid);

}  // namespace kavenor::testing
