/*
 * Runs the real program on a copy of a graph file and reports its time, exit status and peak
 * memory. For each of two runs the parent writes the answers file and forks; the child enters the
 * work folder, redirects its three standard streams and replaces itself with the program, while
 * the parent waits and collects its usage. The memory target is judged at the end from the
 * kernel's figure over the children, the status target from both runs together.
 */
#include "memory_bench.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "stopwatch.h"

namespace kavenor::bench {
namespace {

// A status of -1 stands for a child that did not exit by itself, such as one ended by a signal.
struct ProgramRun {
  int status = -1;
  long peak_kib = 0;  // ru_maxrss of the child
  double seconds = 0.0;
};

// In the child: standard input from `answers`, both output streams to
// files of the folder, then the program. Never returns.
[[noreturn]] void becomeProgram(const char* binary, const char* folder, const char* answers) {
  // Comes first so that the output files land in the folder. `answers` and `binary` are resolved
  // after it, so a relative path would be looked up from the folder. Status 126 means the setup
  // failed, 127 that the program could not be started.
  if (::chdir(folder) != 0) ::_exit(126);
  int in = ::open(answers, O_RDONLY);
  int out = ::open("console.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int err = ::open("errors.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0 || err < 0) ::_exit(126);
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(err, 2);
  ::execl(binary, binary, static_cast<char*>(nullptr));
  ::_exit(127);
}

ProgramRun runIn(const std::string& binary, const std::filesystem::path& folder,
                 const std::string& answers) {
  ProgramRun run;
  // The time covers the fork, the start of the program and its whole run up to the wait.
  run.seconds = secondsOf([&] {
    std::fflush(stdout);
    pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    // The child does not come back from this call; the lines after it run in the parent only.
    if (child == 0) becomeProgram(binary.c_str(), folder.c_str(), answers.c_str());
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child) throw std::runtime_error("wait4 failed");
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peak_kib = usage.ru_maxrss;
  });
  return run;
}

// Takes KiB, the unit of ru_maxrss on Linux: 2048 gives 2.0.
double mib(long kib) { return static_cast<double>(kib) / 1024.0; }

}  // namespace

void runMemoryBench(const std::string& path, const GraphShape& shape,
                    const std::string& binary, const std::string& work, Summary& summary) {
  std::printf("\n== Real runs of the program on %s (%d atoms, %d isomers) ==\n", path.c_str(),
              shape.atoms, shape.isomers);
  std::printf("(whole job: Fingerprints, then matched against its own result.txt)\n");
  const std::filesystem::path folder = std::filesystem::path(work) / "memory-run";
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(path, folder / "graph.w0d",
                             std::filesystem::copy_options::overwrite_existing);
  rusage self{};
  ::getrusage(RUSAGE_SELF, &self);
  std::printf("this process's own peak before the runs: %.1f MiB (included in a child's)\n",
              mib(self.ru_maxrss));
  bool all_ended_well = true;
  const std::string answers = (folder / "answers.txt").string();
  for (int listing : {0, 1}) {
    // The temporary stream is closed at the end of this statement, so the answers are on file
    // before the child opens them. For 60 atoms and 1812 isomers the lines are graph.w0d, 60,
    // 1812, 0 or 1, result.txt and an empty one.
    std::ofstream(answers) << "graph.w0d\n"
                           << shape.atoms << "\n"
                           << shape.isomers << "\n"
                           << listing << "\nresult.txt\n\n";
    ProgramRun run = runIn(binary, folder, answers);
    std::printf("listing %-3s: exit status %d, %.2f s, peak resident memory %.1f MiB\n",
                listing ? "on" : "off", run.status, run.seconds, mib(run.peak_kib));
    all_ended_well = all_ended_well && run.status == 0;
    summary.addFigure(std::string("real run, listing ") + (listing ? "on" : "off") +
                          ": seconds (peak MiB)",
                      fixed(run.seconds, 2) + " (" + fixed(mib(run.peak_kib), 1) + ")");
  }
  // For children, ru_maxrss is the largest peak among those waited for so far, not a sum, so the
  // costlier run decides the target.
  rusage children{};
  ::getrusage(RUSAGE_CHILDREN, &children);
  std::printf("getrusage(RUSAGE_CHILDREN) ru_maxrss: %.1f MiB\n", mib(children.ru_maxrss));
  std::fflush(stdout);
  std::filesystem::remove_all(folder);
  // Compared in KiB, 102400 at most, so rounding in the printed figure does not decide the
  // outcome.
  summary.addTarget("real run: peak resident memory, MiB", fixed(mib(children.ru_maxrss), 1),
                    "<= 100", children.ru_maxrss <= 100 * 1024);
  summary.addTarget("real runs: exit status", all_ended_well ? "0" : "not 0", "0",
                    all_ended_well);
}

}  // namespace kavenor::bench
