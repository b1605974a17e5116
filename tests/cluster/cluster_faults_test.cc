// Jobs under the limits of a shared node and with a compute rank that
// freezes. A rank that cannot start its worker threads (a process limit, an
// address-space limit, a refusing thread library) computes with fewer, or
// withdraws and leaves its share to the others; a rank that stops answering
// is given up on. Either way the job writes what one process writes under
// the same limits and ends with status 0.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "cluster/job_run.h"
#include "faults/fault_support.h"

namespace kavenor::testing {
namespace {

// Users of their own, one per case with a process limit, so that the limit
// counts the processes and threads of that job alone.
constexpr uid_t kFirstJobUser = kNobody - 20;

std::string c60() { return readFile(std::filesystem::path(KAVENOR_EXAMPLES) / "C60.w0d"); }

void setLimit(int resource, rlim_t value) {
  rlimit limit{value, value};
  if (::setrlimit(resource, &limit) != 0) ::_exit(125);
}

struct LimitedJob {
  const char* name;
  int ranks;
  const char* refused_on;  // ranks whose worker threads are refused, or null
  rlim_t processes;        // RLIMIT_NPROC of the user `user` for the run; 0: none
  uid_t user;
};

void PrintTo(const LimitedJob& job, std::ostream* out) { *out << job.name; }

// The process limit of `job` and its user, in the child; none without one.
std::function<void()> limitOf(const LimitedJob& job) {
  if (job.processes == 0) return {};
  return [processes = job.processes, user = job.user] {
    setLimit(RLIMIT_NPROC, processes);
    if (::geteuid() == 0 && !becomeUser(user)) ::_exit(126);
  };
}

// The thread library's refusal: preloaded into the ranks only.
std::vector<std::string> refusing(const char* ranks) {
  return {"-x", std::string("LD_PRELOAD=") + KAVENOR_REFUSE_WORKER_THREADS, "-x",
          std::string("REFUSE_WORKER_THREADS_ON_RANKS=") + ranks};
}

// Open MPI's own start needs 11 processes of the user for two ranks; from
// there on the program's threads are what the limit takes.
const LimitedJob kLimitedJobs[] = {
    {"WorkerThreadsRefusedOnTheComputeRank", 2, "1", 0, 0},
    {"WorkerThreadsRefusedOnEveryComputeRank", 3, "1,2", 0, 0},
    {"WorkerThreadsRefusedOnOneOfTwoComputeRanks", 3, "2", 0, 0},
    {"DispatcherAndWorkerThreadsRefusedOnRank0", 3, "0", 0, 0},
    {"TwelveProcessesForTwoRanks", 2, nullptr, 12, kFirstJobUser},
    {"SixteenProcessesForTwoRanks", 2, nullptr, 16, kFirstJobUser - 1},
    {"TwentyProcessesForTwoRanks", 2, nullptr, 20, kFirstJobUser - 2},
};

class LimitedJobRun : public ::testing::TestWithParam<LimitedJob> {};

TEST_P(LimitedJobRun, WritesWhatOneProcessWritesUnderTheSameLimit) {
  const LimitedJob& job = GetParam();
  if (job.user != 0) {
    std::string reason = whyUnprivilegedRunFails(nullptr, job.user);
    if (!reason.empty()) GTEST_SKIP() << reason;
  }
  ProgramOptions options;
  options.in_child = limitOf(job);
  Seen single = runOnGraph(c60(), kC60Atoms, kC60IsomerCount, {}, options);
  // Every rank on every core, with a worker for each.
  std::vector<std::string> command = launcher("vader,self", job.ranks);
  command.insert(command.end(), {"--bind-to", "none"});
  if (job.refused_on != nullptr) {
    std::vector<std::string> refusal = refusing(job.refused_on);
    command.insert(command.end(), refusal.begin(), refusal.end());
  }
  command.push_back(KAVENOR_BINARY);
  Seen job_run = runOnGraph(c60(), kC60Atoms, kC60IsomerCount, command, options);

  ASSERT_EQ(single.status, 0) << single.err;
  expectWhatOneProcessLeft(job_run, single);
}

INSTANTIATE_TEST_SUITE_P(SharedNode, LimitedJobRun, ::testing::ValuesIn(kLimitedJobs),
                         [](const auto& info) { return std::string(info.param.name); });

// `count` random cubic graphs of `atoms` atoms (a ring and a random perfect
// matching of chords), as a graph file.
std::string cubicGraphs(int atoms, int count) {
  std::mt19937 random(7);
  std::string text = ">>writegraph0d planar<<\n";
  for (int g = 0; g < count; ++g) {
    std::vector<int> order(static_cast<std::size_t>(atoms));
    std::vector<int> chord(order.size());
    for (bool fits = false; !fits;) {
      for (int a = 0; a < atoms; ++a) order[static_cast<std::size_t>(a)] = a;
      std::shuffle(order.begin(), order.end(), random);
      fits = true;
      for (std::size_t i = 0; i < order.size(); i += 2) {
        const int gap = (order[i] - order[i + 1] + atoms) % atoms;
        fits = fits && gap != 1 && gap != atoms - 1;
        chord[static_cast<std::size_t>(order[i])] = order[i + 1];
        chord[static_cast<std::size_t>(order[i + 1])] = order[i];
      }
    }
    for (int a = 0; a < atoms; ++a) {
      char line[64];
      std::snprintf(line, sizeof line, "%4d %4d %4d %4d\n", a + 1, (a + atoms - 1) % atoms + 1,
                    (a + 1) % atoms + 1, chord[static_cast<std::size_t>(a)] + 1);
      text += line;
    }
    text += "0\n";
  }
  return text;
}

// Address space of the compute rank alone, in kilobytes as `ulimit -v`
// takes it, on 1000-atom matrices (a flow's buffers take about 17 MB):
// Open MPI's start takes most of it, and what is left holds no worker's
// buffers (64 and 68 MB, measured), or some.
class ComputeRankAddressSpace : public ::testing::TestWithParam<int> {};

TEST_P(ComputeRankAddressSpace, JobWritesWhatOneProcessWrites) {
  constexpr int kAtoms = 1000;
  constexpr int kGraphs = 3;
  const std::string graph = cubicGraphs(kAtoms, kGraphs);
  Seen single = runOnGraph(graph, kAtoms, kGraphs, {});
  std::vector<std::string> command = launcher("vader,self", 1);
  command.insert(command.end(),
                 {KAVENOR_BINARY, ":", "-n", "1", "/bin/sh", "-c",
                  "ulimit -v " + std::to_string(GetParam()) + " && exec " + KAVENOR_BINARY});
  Seen job_run = runOnGraph(graph, kAtoms, kGraphs, command);

  ASSERT_EQ(single.status, 0) << single.err;
  expectWhatOneProcessLeft(job_run, single);
}

INSTANTIATE_TEST_SUITE_P(Limits, ComputeRankAddressSpace, ::testing::Values(64000, 68000, 90000),
                         [](const auto& info) { return std::to_string(info.param) + "kB"; });

// A compute rank that stopped itself (see halt_rank.cc), found by its
// pid once rank 0 has begun, and continued and killed when the test is
// done with it if the job left it behind.
class FrozenRank {
 public:
  ~FrozenRank() {
    if (pid_ <= 0 || processState(pid_) != 'T') return;
    ::kill(pid_, SIGCONT);
    ::kill(pid_, SIGKILL);
  }
  void find(pid_t launcher) { pid_ = childOfRank(launcher, 1); }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = 0;
};

struct Freeze {
  const char* name;
  const char* at;      // HALT_AT of halt_rank.cc
  int status;          // of the job
  const char* report;  // a pattern of a line of its standard error
};

void PrintTo(const Freeze& freeze, std::ostream* out) { *out << freeze.name; }

// Compute rank 1 freezes holding batches: after the bound they are
// computed elsewhere, and the job ends with the files of one process and
// status 0. Or it freezes with its work delivered, before its goodbye or
// in MPI's end: rank 0 waits for it no longer than a bound, and the job
// ends with every file whole and status 1. Either way the frozen rank ends with the job.
const Freeze kFreezes[] = {
    {"HoldingBatches", "batch:2", 0,
     "kavenor: compute rank 1 gave no answer for [0-9]+[.][0-9] s; its isomers are computed "
     "elsewhere"},
    {"BeforeItsGoodbye", "goodbye", 1, "kavenor: the compute ranks did not end"},
    {"InTheEndOfMpi", "end", 1, "kavenor: the compute ranks did not end"},
};

class ComputeRankFrozen : public ::testing::TestWithParam<Freeze> {};

TEST_P(ComputeRankFrozen, JobEndsWithTheFilesOfOneProcess) {
  const Freeze& freeze = GetParam();
  const std::string input =
      computeAnswers(kLongGraph, kLongIsomers) + answers({"result.txt", ""});
  TempFolder whole;
  writeLongGraph(whole);
  ProgramResult single = runProgram(whole.path(), input);
  ASSERT_EQ(single.status, 0) << single.err;

  TempFolder folder;
  writeLongGraph(folder);
  ProgramOptions options;
  std::vector<std::string> command = launcher("vader,self");
  command.insert(command.end(), {"-x", std::string("LD_PRELOAD=") + KAVENOR_HALT_RANK, "-x",
                                 "HALT_RANK=1", "-x", std::string("HALT_AT=") + freeze.at,
                                 KAVENOR_BINARY});
  launchWith(options, command);
  options.signal_after_output = " Please wait...";
  FrozenRank frozen;
  options.when_output_seen = [&frozen](pid_t mpirun) { frozen.find(mpirun); };
  options.timeout = std::chrono::seconds(120);
  options.timeout_signal = SIGTERM;
  ProgramResult run = runProgram(folder.path(), input, options);

  ASSERT_GT(frozen.pid(), 0) << "compute rank 1 was not found";
  EXPECT_FALSE(run.timed_out) << "the job hung with a frozen compute rank";
  EXPECT_EQ(run.status, freeze.status) << run.err;
  EXPECT_TRUE(folder.read("result.txt") == whole.read("result.txt")) << "result.txt differs";
  EXPECT_TRUE(run.out == single.out) << "standard output differs";
  // On a machine loaded enough, another rank may be given up on too.
  EXPECT_TRUE(std::regex_search(reportLines(run.err),
                                std::regex(std::string("(^|\n)") + freeze.report + "\n")))
      << run.err;
  EXPECT_NE(processState(frozen.pid()), 'T') << "the frozen rank was left behind";
}

INSTANTIATE_TEST_SUITE_P(Freezes, ComputeRankFrozen, ::testing::ValuesIn(kFreezes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kavenor::testing
