// Jobs of three ranks under mpirun. The program under mpirun writes exactly
// what one process on one core writes, also when the graph file stops the
// run at block k; a compute rank killed in the middle of a job ends the job
// within a bounded time with a non-zero status and whole records.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <signal.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "cluster/job_run.h"
#include "support/program_run.h"
#include "support/temp_folder.h"
#include "support/text_compare.h"

namespace kavenor::testing {
namespace {

constexpr int kAtoms = kC60Atoms;
constexpr int kIsomers = kC60IsomerCount;
constexpr int kBlockLines = kAtoms + 1;

// The C60 run with the listing, in one process on one core when `command`
// is empty.
Seen runKavenor(const std::string& graph, const std::vector<std::string>& command) {
  ProgramOptions options;
  options.one_core = command.empty();
  return runOnGraph(graph, kAtoms, kIsomers, command, options);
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
  expectWhatOneProcessLeft(job_run, single);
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

// The program itself under mpirun: compute rank 1 killed (SIGKILL, by
// itself: halt_rank.cc) when its fourth batch arrives (it has answered one
// by then: it holds three at most), in the middle of a long run.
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
  command.insert(command.end(), {"-x", std::string("LD_PRELOAD=") + KAVENOR_HALT_RANK, "-x",
                                 "HALT_RANK=1", "-x", "HALT_AT=batch:4", "-x", "HALT_BY=kill",
                                 KAVENOR_BINARY});
  launchWith(options, command);
  options.timeout = std::chrono::seconds(60);
  options.timeout_signal = SIGTERM;
  ProgramResult run = runProgram(folder.path(), input, options);

  EXPECT_FALSE(run.timed_out) << "the job hung after its compute rank was killed";
  EXPECT_EQ(run.status, 128 + SIGKILL) << run.err;
  const std::string kept = folder.read("result.txt");
  EXPECT_EQ(kept.size() % 38, 0u) << "a torn record";
  EXPECT_GT(kept.size(), 0u) << "records before the kill are kept";
  EXPECT_LT(kept.size(), full.size());
  EXPECT_EQ(kept, full.substr(0, kept.size())) << "records are those of the whole run";
}

}  // namespace
}  // namespace kavenor::testing
