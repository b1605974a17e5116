// The compute branch on all usable cores writes exactly what the one-worker
// branch writes: the same console bytes, the same files, the same report
// and exit status, also when the graph file stops the run at block k.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/isomer_loop.h"
#include "support/program_run.h"
#include "support/temp_folder.h"
#include "support/text_compare.h"
#include "spectra/solver_concurrency.h"

namespace kavenor::testing {
namespace {

constexpr int kAtoms = 60;
constexpr int kIsomers = 1812;
constexpr int kBlockLines = kAtoms + 1;  // the separator, then one record per atom

// Everything a run leaves behind that a user can see.
struct Outcome {
  ProgramResult run;     // standard error made comparable (comparableReport)
  std::string result;    // result.txt
  std::string listing;   // isomat.txt
  std::string relation;  // relat.txt, empty when not written
  bool has_relation = false;
};

Outcome runOnGraph(const std::string& graph, bool one_core) {
  TempFolder folder;
  folder.write("graph.w0d", graph);
  ProgramOptions options;
  options.one_core = one_core;
  Outcome outcome;
  outcome.run = runProgram(
      folder.path(),
      answers({"graph.w0d", std::to_string(kAtoms), std::to_string(kIsomers), "1",
               "result.txt", ""}),
      options);
  outcome.run.err = comparableReport(outcome.run.err, folder.path().string());
  outcome.result = folder.read("result.txt");
  outcome.listing = folder.read("isomat.txt");
  outcome.has_relation = folder.exists("relat.txt");
  if (outcome.has_relation) outcome.relation = folder.read("relat.txt");
  return outcome;
}

std::size_t lineCount(const std::string& text) {
  std::size_t count = 0;
  for (char c : text) count += c == '\n';
  return count;
}

// Index of record `record` (from 1) of graph block `block` (from 1) in the
// lines of the file; record 0 is the line before the block.
std::size_t lineOf(int block, int record) {
  return static_cast<std::size_t>((block - 1) * kBlockLines + record);
}

void expectSameOutcome(const Outcome& parallel, const Outcome& single) {
  EXPECT_EQ(parallel.run.status, single.run.status);
  EXPECT_EQ(parallel.run.signal, 0);
  EXPECT_TRUE(sameBytes("standard output of the workers", single.run.out, parallel.run.out));
  EXPECT_EQ(reportLines(parallel.run.err), reportLines(single.run.err));
  EXPECT_TRUE(sameBytes("standard error of the workers", single.run.err, parallel.run.err));
  EXPECT_TRUE(sameBytes("result.txt of the workers", single.result, parallel.result));
  EXPECT_TRUE(sameBytes("isomat.txt of the workers", single.listing, parallel.listing));
  EXPECT_EQ(parallel.has_relation, single.has_relation);
  EXPECT_TRUE(sameBytes("relat.txt of the workers", single.relation, parallel.relation));
}

class ParallelIdentity : public ::testing::Test {
 protected:
  void SetUp() override {
    if (usableSolverThreads() < 2) GTEST_SKIP() << "one usable core: no parallel run to compare";
    lines_ = linesOf(dataText("C60.w0d"));
    ASSERT_EQ(lines_.size(), static_cast<std::size_t>(1 + kIsomers * kBlockLines));
  }
  std::vector<std::string> lines_;
};

TEST_F(ParallelIdentity, WholeC60WithListingAndMatching) {
  const std::string graph = answers(lines_);
  Outcome single = runOnGraph(graph, true);
  Outcome parallel = runOnGraph(graph, false);
  ASSERT_EQ(single.run.status, 0) << single.run.err;
  EXPECT_EQ(lineCount(single.result), static_cast<std::size_t>(kIsomers));
  EXPECT_EQ(lineCount(single.listing), static_cast<std::size_t>(kIsomers * kBlockLines));
  EXPECT_TRUE(single.has_relation);
  expectSameOutcome(parallel, single);
}

// A graph file spoilt so that reading block `block` stops the run.
struct StopCase {
  const char* name;
  int block;
  int status;
  // Turns the lines of C60.w0d into the spoilt file.
  std::vector<std::string> (*spoil)(std::vector<std::string>, int block);
};

std::vector<std::string> cutInsideBlock(std::vector<std::string> lines, int block) {
  lines.resize(lineOf(block, 30));
  return lines;
}

std::vector<std::string> cutBeforeBlock(std::vector<std::string> lines, int block) {
  lines.resize(lineOf(block, 0));
  return lines;
}

std::vector<std::string> badNeighbour(std::vector<std::string> lines, int block) {
  lines[lineOf(block, 17)] = " 17   9  61  18";
  return lines;
}

std::vector<std::string> zeroNeighbour(std::vector<std::string> lines, int block) {
  lines[lineOf(block, 60)] = " 60   0  59  56";
  return lines;
}

std::vector<std::string> wordForNeighbour(std::vector<std::string> lines, int block) {
  lines[lineOf(block, 5)] = "  5   2  x1  12";
  return lines;
}

void PrintTo(const StopCase& stop, std::ostream* out) { *out << stop.name; }

const StopCase kStopCases[] = {
    {"EndInsideSecondBlock", 2, 24, cutInsideBlock},
    {"EndInsideBlock1000", 1000, 24, cutInsideBlock},
    {"EndBeforeSeparatorOfBlock61", 61, 24, cutBeforeBlock},
    {"NeighbourBeyondAtomsInSecondBlock", 2, 182, badNeighbour},
    {"NeighbourBeyondAtomsInBlock1500", 1500, 182, badNeighbour},
    {"NeighbourZeroInLastBlock", kIsomers, 182, zeroNeighbour},
    {"WordForNeighbourInBlock777", 777, 59, wordForNeighbour},
};

class ParallelIdentityAtStop : public ParallelIdentity,
                               public ::testing::WithParamInterface<StopCase> {};

TEST_P(ParallelIdentityAtStop, SameRecordsBeforeTheSameStop) {
  const StopCase& stop = GetParam();
  const std::string graph = answers(stop.spoil(lines_, stop.block));
  Outcome single = runOnGraph(graph, true);
  Outcome parallel = runOnGraph(graph, false);
  ASSERT_EQ(single.run.status, stop.status) << single.run.err;
  EXPECT_NE(reportLines(single.run.err), "");
  const std::size_t written = static_cast<std::size_t>(stop.block - 1);
  EXPECT_EQ(lineCount(single.result), written);
  EXPECT_EQ(lineCount(single.listing), written * kBlockLines);
  EXPECT_FALSE(single.has_relation);
  expectSameOutcome(parallel, single);
}

INSTANTIATE_TEST_SUITE_P(GraphFiles, ParallelIdentityAtStop, ::testing::ValuesIn(kStopCases),
                         [](const ::testing::TestParamInfo<StopCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kavenor::testing
