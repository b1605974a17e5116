/*
 * Runs the isomer loop in memory on generated graph text and checks that its output does not
 * depend on how many workers compute it. A run with one worker gives the reference, and runs with
 * other worker counts, or with outside flows that refuse to start, must reproduce its console,
 * results, listing and number table exactly. Each run gets its own source, sinks and arrays, so
 * the graph text is all that two compared runs share.
 */
#include "app/isomer_loop.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "records/record_sink.h"
#include "records/record_source.h"
#include "records/string_sink.h"
#include "records/string_source.h"

namespace kavenor {
namespace {

constexpr std::int32_t kAtoms = 7;

// A graph file of `isomers` small random blocks: the solver takes
// microseconds on them, so workers often finish before the next block is
// read, the order in which a lost wake-up once hung the loop.
std::string randomGraphFile(std::int32_t isomers, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> atom(1, kAtoms);
  std::string text;
  for (std::int32_t i = 0; i < isomers; ++i) {
    // Block 1 follows a header line and each later block a "0" line, so every isomer takes 1 + 7
    // lines: 3 isomers give 24.
    text.append(i == 0 ? "header\n" : "0\n");
    for (int k = 1; k <= kAtoms; ++k) {
      text.append(std::to_string(k));
      // Neighbours are drawn independently, so an atom may name itself or the same neighbour
      // twice; only the range 1 to 7 is kept.
      for (int item = 0; item < 3; ++item) text.append(" ").append(std::to_string(atom(random)));
      text.append("\n");
    }
  }
  return text;
}

struct LoopOutput {
  std::string console;
  std::string results;
  std::string listing;
  std::vector<double> table;
};

LoopOutput runLoop(const std::string& graph_text, std::int32_t isomers, unsigned workers,
                   OutsideFlows* outside = nullptr) {
  StringSource graph(graph_text);
  StringSink console, results, listing;
  RunArrays arrays(kAtoms, isomers);
  IsomerLoop loop({graph, &listing, console, results}, arrays, outside);
  loop.run(workers);
  LoopOutput output;
  output.console = console.text();
  output.results = results.text();
  output.listing = listing.text();
  // Copied out because the arrays end with this call, while the caller compares the tables of two
  // runs.
  output.table.assign(arrays.current.span().begin(), arrays.current.span().end());
  return output;
}

TEST(IsomerLoop, WorkersWriteWhatOneFlowWritesForEveryFileSize) {
  for (std::int32_t isomers = 1; isomers <= 12; ++isomers) {
    for (unsigned workers : {2u, 3u, 8u}) {
      for (unsigned seed = 1; seed <= 40; ++seed) {
        std::string graph = randomGraphFile(isomers, seed);
        LoopOutput one = runLoop(graph, isomers, 1);
        LoopOutput many = runLoop(graph, isomers, workers);
        SCOPED_TRACE("isomers " + std::to_string(isomers) + ", workers " +
                     std::to_string(workers) + ", seed " + std::to_string(seed));
        ASSERT_EQ(many.console, one.console);
        ASSERT_EQ(many.results, one.results);
        ASSERT_EQ(many.listing, one.listing);
        ASSERT_EQ(many.table, one.table);
        // A result record is 38 bytes, line end included, so 12 isomers give 456; this also
        // catches a reference run that wrote too little.
        ASSERT_EQ(one.results.size(), static_cast<std::size_t>(isomers) * 38);
      }
    }
  }
}

// Outside flows that would take isomers but cannot start (their thread
// refused).
class UnstartableFlows : public OutsideFlows {
 public:
  // More than the 9 isomers of the test, so capacity alone gives no reason to pass these flows
  // over.
  std::int64_t capacity(std::int32_t) const override { return 24; }
  bool start(IsomerFeed&, std::int32_t) override {
    ++starts;
    return false;
  }
  bool close() override {
    closed = true;
    return true;
  }
  int starts = 0;
  bool closed = false;
};

// With no worker (0) the loop must not wait for flows that never started.
TEST(IsomerLoop, OutsideFlowsThatCannotStartLeaveTheLoopToComputeAlone) {
  constexpr std::int32_t kIsomers = 9;
  const std::string graph = randomGraphFile(kIsomers, 5);
  LoopOutput one = runLoop(graph, kIsomers, 1);
  for (unsigned workers : {0u, 1u, 3u}) {
    SCOPED_TRACE("workers " + std::to_string(workers));
    UnstartableFlows outside;
    LoopOutput alone = runLoop(graph, kIsomers, workers, &outside);
    // One refusal is final: start is not tried again, yet close is still called.
    EXPECT_EQ(outside.starts, 1);
    EXPECT_TRUE(outside.closed);
    EXPECT_EQ(alone.console, one.console);
    EXPECT_EQ(alone.results, one.results);
    EXPECT_EQ(alone.listing, one.listing);
    EXPECT_EQ(alone.table, one.table);
  }
}

}  // namespace
}  // namespace kavenor
