// Jobs of three ranks under mpirun. The program under mpirun writes exactly
// what one process on one core writes, also when the graph file stops the
// run at block k; a compute rank killed in the middle of a job ends the job
// within a bounded time with a non-zero status and whole records.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_folder.h"
#include "support/text_compare.h"

namespace kavenor::testing {
namespace {

constexpr int kAtoms = 60;
constexpr int kIsomers = 1812;
constexpr int kBlockLines = kAtoms + 1;

// mpirun with three ranks over the transport `btl` alone. Open MPI refuses
// to start as root (as CI runs) unless allowed in its environment.
std::vector<std::string> launcher(const std::string& btl) {
  ::setenv("OMPI_ALLOW_RUN_AS_ROOT", "1", 1);
  ::setenv("OMPI_ALLOW_RUN_AS_ROOT_CONFIRM", "1", 1);
  return {KAVENOR_MPIEXEC, "-q", "-n", "3", "--oversubscribe", "--mca", "btl", btl};
}

// What a run leaves for a user to see; standard error with the run's folder
// and the routine listing's code addresses put to fixed words.
struct Seen {
  int status = -1;
  bool timed_out = false;
  std::string out, err, result, listing, relation;
};

// Runs `command` (a launcher and what it starts) instead of kavenor itself;
// an empty command leaves kavenor.
void launchWith(ProgramOptions& options, const std::vector<std::string>& command) {
  if (command.empty()) return;
  options.binary = command.front();
  options.arguments.assign(command.begin() + 1, command.end());
}

Seen runKavenor(const std::string& graph, const std::vector<std::string>& command) {
  TempFolder folder;
  folder.write("graph.w0d", graph);
  ProgramOptions options;
  options.one_core = command.empty();
  launchWith(options, command);
  options.timeout_signal = SIGTERM;
  ProgramResult run = runProgram(
      folder.path(),
      answers({"graph.w0d", std::to_string(kAtoms), std::to_string(kIsomers), "1",
               "result.txt", ""}),
      options);
  Seen seen{run.status, run.timed_out, run.out, run.err, "", "", ""};
  seen.err = comparableReport(seen.err, folder.path().string());
  for (auto [name, into] : {std::pair{"result.txt", &seen.result},
                            std::pair{"isomat.txt", &seen.listing},
                            std::pair{"relat.txt", &seen.relation}}) {
    if (folder.exists(name)) *into = folder.read(name);
  }
  return seen;
}

std::string c60Spoilt(void (*spoil)(std::vector<std::string>&)) {
  std::vector<std::string> lines =
      linesOf(readFile(std::filesystem::path(KAVENOR_EXAMPLES) / "C60.w0d"));
  if (spoil != nullptr) spoil(lines);
  return answers(lines);
}

// Line of record `record` of graph block `block` (both from 1).
std::size_t lineOf(int block, int record) {
  return static_cast<std::size_t>((block - 1) * kBlockLines + record);
}

struct JobCase {
  const char* name;
  const char* btl;
  void (*spoil)(std::vector<std::string>&);  // null: the whole C60 set
  int status;
};

void PrintTo(const JobCase& job, std::ostream* out) { *out << job.name; }

const JobCase kJobCases[] = {
    {"WholeC60OverSharedMemory", "vader,self", nullptr, 0},
    {"WholeC60OverTcp", "tcp,self", nullptr, 0},
    {"NeighbourBeyondAtomsInBlock1500", "vader,self",
     [](std::vector<std::string>& lines) { lines[lineOf(1500, 17)] = " 17   9  61  18"; }, 182},
    {"EndInsideBlock1000", "vader,self",
     [](std::vector<std::string>& lines) { lines.resize(lineOf(1000, 30)); }, 24},
};

class ProgramUnderMpirun : public ::testing::TestWithParam<JobCase> {};

TEST_P(ProgramUnderMpirun, WritesWhatOneCoreWrites) {
  const JobCase& job = GetParam();
  const std::string graph = c60Spoilt(job.spoil);
  Seen single = runKavenor(graph, {});
  std::vector<std::string> command = launcher(job.btl);
  command.push_back(KAVENOR_BINARY);
  Seen job_run = runKavenor(graph, command);
  ASSERT_EQ(single.status, job.status) << single.err;
  EXPECT_FALSE(job_run.timed_out);
  EXPECT_EQ(job_run.status, single.status) << job_run.err;
  EXPECT_TRUE(job_run.out == single.out) << "standard output differs";
  EXPECT_EQ(job_run.err, single.err);
  EXPECT_TRUE(job_run.result == single.result) << "result.txt differs";
  EXPECT_TRUE(job_run.listing == single.listing) << "isomat.txt differs";
  EXPECT_TRUE(job_run.relation == single.relation) << "relat.txt differs";
}

INSTANTIATE_TEST_SUITE_P(Jobs, ProgramUnderMpirun, ::testing::ValuesIn(kJobCases),
                         [](const auto& info) { return std::string(info.param.name); });

// True when every line of `records` is "number Fingerprint" with the
// numbers 1, 2, 3, ... and the text ends with a whole line.
bool wholeRecordsInOrder(const std::string& records) {
  if (records.empty() || records.back() != '\n') return false;
  static const std::regex record(" *([0-9]+) -?[0-9.]+(e[-+][0-9]+)?");
  std::size_t expected = 1;
  for (const std::string& line : linesOf(records)) {
    std::smatch match;
    if (!std::regex_match(line, match, record) || std::stoul(match[1]) != expected++) return false;
  }
  return true;
}

TEST(ComputeRankKilled, JobEndsWithNonZeroStatusAndWholeRecords) {
  TempFolder folder;
  constexpr int kKillAfter = 300;
  std::vector<std::string> command = launcher("vader,self");
  command.insert(command.end(), {KAVENOR_REMOTE_FLOWS_CHECK, KAVENOR_EXAMPLES "/C60.w0d",
                                 std::to_string(kAtoms), "kill-after",
                                 std::to_string(kKillAfter)});
  ProgramOptions options;
  launchWith(options, command);
  options.timeout = std::chrono::seconds(60);
  options.timeout_signal = SIGTERM;
  ProgramResult run = runProgram(folder.path(), "", options);
  EXPECT_FALSE(run.timed_out) << "the job hung after its compute rank was killed";
  EXPECT_NE(run.status, 0) << run.out << run.err;
  const std::string records = folder.read("records.txt");
  EXPECT_TRUE(wholeRecordsInOrder(records)) << records.substr(records.size() > 200 ? records.size() - 200 : 0);
  EXPECT_GE(linesOf(records).size(), static_cast<std::size_t>(kKillAfter));
  EXPECT_LT(linesOf(records).size(), static_cast<std::size_t>(kIsomers));
}

// The rank of a child of `launcher` (as its environment names it) and its
// pid, or 0 when there is none.
pid_t childOfRank(pid_t launcher, int rank) {
  const std::string wanted = "OMPI_COMM_WORLD_RANK=" + std::to_string(rank);
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string pid, command, state;
    pid_t parent = 0;
    if (!(stat >> pid >> command >> state >> parent) || parent != launcher) continue;
    std::ifstream environment(entry.path() / "environ", std::ios::binary);
    for (std::string variable; std::getline(environment, variable, '\0');) {
      if (variable == wanted) return static_cast<pid_t>(std::stol(name));
    }
  }
  return 0;
}

// The program itself under mpirun: compute rank 1 killed once the console
// shows record 1000 of a long run.
TEST(ComputeRankKilled, ProgramJobEndsAndKeepsWholeCorrectRecords) {
  const std::string c60 = readFile(std::filesystem::path(KAVENOR_EXAMPLES) / "C60.w0d");
  const std::string blocks = c60.substr(c60.find('\n') + 1);
  const std::string graph = c60 + blocks + blocks + blocks;
  const std::string input = answers({"graph.w0d", std::to_string(kAtoms),
                                     std::to_string(4 * kIsomers), "0", "result.txt", ""});
  TempFolder whole;
  whole.write("graph.w0d", graph);
  ASSERT_EQ(runProgram(whole.path(), input).status, 0);
  const std::string full = whole.read("result.txt");

  TempFolder folder;
  folder.write("graph.w0d", graph);
  ProgramOptions options;
  std::vector<std::string> command = launcher("vader,self");
  command.push_back(KAVENOR_BINARY);
  launchWith(options, command);
  options.signal_after_output = "        1000  ";
  pid_t killed = 0;
  options.when_output_seen = [&killed](pid_t mpirun) {
    killed = childOfRank(mpirun, 1);
    if (killed > 0) ::kill(killed, SIGKILL);
  };
  options.timeout = std::chrono::seconds(60);
  options.timeout_signal = SIGTERM;
  ProgramResult run = runProgram(folder.path(), input, options);

  ASSERT_GT(killed, 0) << "compute rank 1 was not found";
  EXPECT_FALSE(run.timed_out) << "the job hung after its compute rank was killed";
  EXPECT_NE(run.status, 0) << run.err;
  const std::string kept = folder.read("result.txt");
  EXPECT_EQ(kept.size() % 38, 0u) << "a torn record";
  EXPECT_GE(kept.size(), 999u * 38) << "records before the kill are kept";
  EXPECT_LT(kept.size(), full.size());
  EXPECT_EQ(kept, full.substr(0, kept.size())) << "records are those of the whole run";
}

}  // namespace
}  // namespace kavenor::testing
