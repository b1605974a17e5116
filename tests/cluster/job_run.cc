/*
 * Runs the program on a graph in a fresh folder, alone or behind an mpirun command, and gathers
 * its status, output and files into one Seen, so that a job and a single process can be compared
 * field by field. A second part reads /proc to find the process of a given rank under the launcher
 * and to tell its state.
 */
#include "cluster/job_run.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_folder.h"
#include "support/text_compare.h"

namespace kavenor::testing {

std::vector<std::string> launcher(const std::string& btl, int ranks) {
  ::setenv("OMPI_ALLOW_RUN_AS_ROOT", "1", 1);
  ::setenv("OMPI_ALLOW_RUN_AS_ROOT_CONFIRM", "1", 1);
  // The list stops before the program, so callers can append further mpirun options and then the
  // binary.
  return {KAVENOR_MPIEXEC, "-q", "-n", std::to_string(ranks), "--oversubscribe", "--mca", "btl",
          btl};
}

void launchWith(ProgramOptions& options, const std::vector<std::string>& command) {
  // An empty command leaves the options as they came, which is how a run without mpirun is asked
  // for.
  if (command.empty()) return;
  options.binary = command.front();
  options.arguments.assign(command.begin() + 1, command.end());
}

Seen runOnGraph(const std::string& graph, int atoms, int isomers,
                const std::vector<std::string>& command, ProgramOptions options) {
  TempFolder folder;
  // The child may switch to an unprivileged user before it starts, and must still be able to
  // create its files here.
  std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
  folder.write("graph.w0d", graph);
  launchWith(options, command);
  options.timeout_signal = SIGTERM;
  ProgramResult run = runProgram(
      folder.path(),
      answers({"graph.w0d", std::to_string(atoms), std::to_string(isomers), "1", "result.txt",
               ""}),
      options);
  Seen seen{run.status, run.timed_out, run.out, run.err, "", "", ""};
  seen.err = comparableReport(seen.err, folder.path().string());
  for (auto [name, into] : {std::pair{"result.txt", &seen.result},
                            std::pair{"isomat.txt", &seen.listing},
                            std::pair{"relat.txt", &seen.relation}}) {
    // A file the run did not leave stays an empty string, and so compares equal to an empty file.
    if (folder.exists(name)) *into = folder.read(name);
  }
  return seen;
}

void expectWhatOneProcessLeft(const Seen& job, const Seen& single) {
  EXPECT_FALSE(job.timed_out);
  EXPECT_EQ(job.status, single.status) << job.err;
  EXPECT_EQ(job.err, single.err);
  // Compared as a bool, so a mismatch prints one short message instead of both texts.
  EXPECT_TRUE(job.out == single.out) << "standard output differs";
  EXPECT_TRUE(job.result == single.result) << "result.txt differs";
  EXPECT_TRUE(job.listing == single.listing) << "isomat.txt differs";
  EXPECT_TRUE(job.relation == single.relation) << "relat.txt differs";
}

namespace {

// The parent pid and state of process `pid` from its stat line.
bool statOf(pid_t pid, pid_t& parent, char& state) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  // The command name stands in parentheses and may itself hold spaces or ')', so parsing starts
  // after the last one: "42 (a) b) S 7" gives state S and parent 7.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream rest(line.substr(close + 1));
  return static_cast<bool>(rest >> state >> parent);
}

}  // namespace

pid_t childOfRank(pid_t launcher, int rank) {
  const std::string wanted = "OMPI_COMM_WORLD_RANK=" + std::to_string(rank);
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    pid_t parent = 0;
    char state = 0;
    // A process that ended since the directory was listed has no stat line and is passed over.
    if (!statOf(static_cast<pid_t>(std::stol(name)), parent, state) || parent != launcher) {
      continue;
    }
    std::ifstream environment(entry.path() / "environ", std::ios::binary);
    // Entries end in NUL and are compared whole, so rank 1 does not match rank 10.
    for (std::string variable; std::getline(environment, variable, '\0');) {
      if (variable == wanted) return static_cast<pid_t>(std::stol(name));
    }
  }
  return 0;
}

char processState(pid_t pid) {
  pid_t parent = 0;
  char state = 0;
  return statOf(pid, parent, state) ? state : 0;
}

}  // namespace kavenor::testing
