// The ordered pipeline on toy items: order of writing, stops in reading and
// writing, fewer workers than wanted, computing flows from outside, the
// keyboard interrupts kept away from the workers, and the one flow's order
// of steps and stops.
#include "pipeline/ordered_pipeline.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <span>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace kavenor {
namespace {

// Items whose value is computed from their number; a place holds the
// number read and the value computed. Reading or writing item `fail_at`
// raises, as a stop would.
class ToyStages : public PipelineStages {
 public:
  ToyStages(std::size_t places, unsigned flows_to_grant)
      : numbers_(places), values_(places), flows_to_grant_(flows_to_grant) {}

  void read(std::int64_t number, std::size_t place) override {
    if (number == read_fails_at) throw std::runtime_error("read " + std::to_string(number));
    numbers_[place] = number;
  }
  bool prepareFlow(unsigned flow) override { return flow <= flows_to_grant_; }
  void compute(std::span<const std::size_t> places, unsigned flow) override {
    if (flow != 0) {
      sigset_t blocked;
      pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
      if (sigismember(&blocked, SIGINT) != 1) interrupts_reach_a_worker = true;
    }
    if (places.empty() || places.size() > batch) wrong_batch = true;
    for (std::size_t k = 1; k < places.size(); ++k) {
      if (numbers_[places[k]] != numbers_[places[k - 1]] + 1) wrong_batch = true;
    }
    for (std::size_t place : places) values_[place] = valueOf(numbers_[place]);
  }
  std::size_t batchSize() const override { return batch; }
  void write(std::int64_t number, std::size_t place) override {
    if (number == write_fails_at) throw std::runtime_error("write " + std::to_string(number));
    if (numbers_[place] != number || values_[place] != valueOf(number)) wrong_place = true;
    written.push_back(number);
  }

  static std::int64_t valueOf(std::int64_t number) { return number * number + 7; }
  // For a flow from outside: computes the item at `place`.
  void computeOutside(std::size_t place) { values_[place] = valueOf(numbers_[place]); }

  std::int64_t read_fails_at = 0;
  std::int64_t write_fails_at = 0;
  std::vector<std::int64_t> written;
  bool wrong_place = false;
  std::atomic<bool> interrupts_reach_a_worker{false};
  // Items a flow computes at once; a batch of another size or of items
  // that do not follow one another.
  std::size_t batch = 1;
  std::atomic<bool> wrong_batch{false};

 private:
  std::vector<std::int64_t> numbers_;
  std::vector<std::int64_t> values_;
  unsigned flows_to_grant_;
};

std::vector<std::int64_t> oneTo(std::int64_t n) {
  std::vector<std::int64_t> numbers;
  for (std::int64_t i = 1; i <= n; ++i) numbers.push_back(i);
  return numbers;
}

TEST(OrderedPipeline, WritesEveryItemInOrderForEverySizeOfRingAndWorkers) {
  // Tiny items finish before the next is read: the order in which a lost
  // wake-up once hung the pipeline.
  for (std::int64_t items = 1; items <= 40; items += 3) {
    for (std::size_t places : {1u, 2u, 5u, 64u}) {
      for (unsigned workers : {1u, 2u, 7u}) {
        SCOPED_TRACE(std::to_string(items) + " items, " + std::to_string(places) +
                     " places, " + std::to_string(workers) + " workers");
        ToyStages stages(places, workers);
        OrderedPipeline pipeline(stages, items, places, workers);
        ASSERT_EQ(pipeline.workers(), workers);
        pipeline.run();
        ASSERT_EQ(stages.written, oneTo(items));
        ASSERT_FALSE(stages.wrong_place);
        ASSERT_FALSE(stages.interrupts_reach_a_worker);
      }
    }
  }
}

TEST(OrderedPipeline, AStopInReadingComesAfterEveryEarlierItemIsWritten) {
  for (std::int64_t fails_at : {1, 2, 9, 30}) {
    ToyStages stages(8, 3);
    stages.read_fails_at = fails_at;
    OrderedPipeline pipeline(stages, 30, 8, 3);
    EXPECT_THROW(pipeline.run(), std::runtime_error);
    EXPECT_EQ(stages.written, oneTo(fails_at - 1)) << "read of item " << fails_at << " failed";
  }
}

// Workers take consecutive items in batches, whole ones where the ring and
// the items left allow, fewer at the end or with a ring that holds less.
TEST(OrderedPipeline, WorkersComputeBatchesOfConsecutiveItemsInOrder) {
  for (std::size_t batch : {3u, 8u}) {
    for (std::int64_t items = 1; items <= 40; items += 7) {
      for (std::size_t places : {2u, 5u, 64u}) {
        for (unsigned workers : {1u, 3u}) {
          SCOPED_TRACE(std::to_string(batch) + " a batch, " + std::to_string(items) +
                       " items, " + std::to_string(places) + " places, " +
                       std::to_string(workers) + " workers");
          ToyStages stages(places, workers);
          stages.batch = batch;
          OrderedPipeline pipeline(stages, items, places, workers);
          pipeline.run();
          ASSERT_EQ(stages.written, oneTo(items));
          ASSERT_FALSE(stages.wrong_place);
          ASSERT_FALSE(stages.wrong_batch);
        }
      }
    }
  }
  for (std::int64_t fails_at : {2, 9, 30}) {
    ToyStages stages(24, 3);
    stages.batch = 8;
    stages.read_fails_at = fails_at;
    OrderedPipeline pipeline(stages, 30, 24, 3);
    EXPECT_THROW(pipeline.run(), std::runtime_error);
    EXPECT_EQ(stages.written, oneTo(fails_at - 1)) << "read of item " << fails_at << " failed";
  }
}

TEST(OrderedPipeline, AStopInWritingEndsTheRunAtThatItem) {
  ToyStages stages(8, 3);
  stages.write_fails_at = 5;
  OrderedPipeline pipeline(stages, 30, 8, 3);
  EXPECT_THROW(pipeline.run(), std::runtime_error);
  EXPECT_EQ(stages.written, oneTo(4));
}

TEST(OrderedPipeline, StartsOnlyTheWorkersWhoseBuffersCanBeHad) {
  ToyStages stages(16, 2);
  OrderedPipeline pipeline(stages, 25, 16, 6);
  EXPECT_EQ(pipeline.workers(), 2u);
  pipeline.run();
  EXPECT_EQ(stages.written, oneTo(25));
}

TEST(OrderedPipeline, AFlowFromOutsideComputesTakenItemsInBatches) {
  ToyStages stages(12, 0);
  OrderedPipeline pipeline(stages, 50, 12, 4);
  ASSERT_EQ(pipeline.workers(), 0u) << "no worker of its own: the outside flow does it all";
  std::vector<std::size_t> batches;
  std::thread outside([&] {
    for (;;) {
      OrderedPipeline::Taken taken = pipeline.takeItems(5, std::chrono::microseconds(500));
      if (taken.count > 0) batches.push_back(taken.count);
      for (std::int64_t n = taken.first; n < taken.first + static_cast<std::int64_t>(taken.count);
           ++n) {
        stages.computeOutside(static_cast<std::size_t>(n) % 12);
        pipeline.finishItem(n);
      }
      if (taken.closed) return;
    }
  });
  pipeline.run();
  outside.join();
  EXPECT_EQ(stages.written, oneTo(50));
  EXPECT_FALSE(stages.wrong_place);
  std::size_t taken = 0;
  for (std::size_t count : batches) {
    EXPECT_LE(count, 5u);
    taken += count;
  }
  EXPECT_EQ(taken, 50u) << "every item taken once";
}

TEST(OrderedPipeline, AbandonedOutsideItemsEndTheRunAfterTheItemsBeforeThem) {
  ToyStages stages(12, 0);
  OrderedPipeline pipeline(stages, 50, 12, 4);
  std::thread outside([&] {
    // Computes items 1 to 3, takes more and loses them.
    for (std::size_t computed = 0; computed < 3;) {
      OrderedPipeline::Taken taken = pipeline.takeItems(3 - computed, std::chrono::seconds(5));
      for (std::size_t i = 0; i < taken.count; ++i) {
        const std::int64_t n = taken.first + static_cast<std::int64_t>(i);
        stages.computeOutside(static_cast<std::size_t>(n) % 12);
        pipeline.finishItem(n);
      }
      computed += taken.count;
    }
    while (pipeline.takeItems(3, std::chrono::seconds(5)).count == 0) {
    }
    pipeline.abandon(std::make_exception_ptr(std::runtime_error("outside flow lost")));
  });
  EXPECT_THROW(pipeline.run(), std::runtime_error);
  outside.join();
  EXPECT_EQ(stages.written, oneTo(3));
}

// Logs every step of every item ("r3" read, "c3" computed, "w3" written);
// the step and item given raise, as a stop would.
class LoggedStages : public PipelineStages {
 public:
  explicit LoggedStages(std::size_t batch = 1) : batch_(batch), number_at_(batch) {}

  std::size_t batchSize() const override { return batch_; }
  void read(std::int64_t number, std::size_t place) override {
    step('r', number);
    number_at_[place] = number;
  }
  bool prepareFlow(unsigned flow) override {
    prepared.push_back(flow);
    return true;
  }
  void compute(std::span<const std::size_t> places, unsigned flow) override {
    for (std::size_t place : places) step(flow == 0 ? 'c' : '?', number_at_.at(place));
  }
  void write(std::int64_t number, std::size_t) override { step('w', number); }

  char fails_in = 0;
  std::int64_t fails_at = 0;
  std::vector<std::string> log;
  std::vector<unsigned> prepared;

 private:
  void step(char what, std::int64_t number) {
    if (what == fails_in && number == fails_at) throw std::runtime_error("stop");
    log.push_back(what + std::to_string(number));
  }
  std::size_t batch_;
  std::vector<std::int64_t> number_at_;
};

std::vector<std::string> stepsInTurn(std::int64_t items) {
  std::vector<std::string> steps;
  for (std::int64_t i = 1; i <= items; ++i) {
    for (char what : {'r', 'c', 'w'}) steps.push_back(what + std::to_string(i));
  }
  return steps;
}

TEST(OrderedPipeline, OneFlowReadsComputesAndWritesEachItemInTurn) {
  for (std::int64_t items : {1, 2, 7}) {
    LoggedStages stages;
    OrderedPipeline pipeline(stages, items);
    EXPECT_EQ(pipeline.workers(), 0u);
    pipeline.run();
    EXPECT_EQ(stages.log, stepsInTurn(items)) << items << " items";
    EXPECT_EQ(stages.prepared, std::vector<unsigned>{0});
  }
}

// A batch of three: items 1 to 3 read, computed together and written, then
// 4 to 6, then 7 alone; a stop in reading item 5 comes after item 4 is
// computed and written.
TEST(OrderedPipeline, OneFlowTakesABatchAtATime) {
  LoggedStages stages(3);
  OrderedPipeline pipeline(stages, 7);
  pipeline.run();
  const std::vector<std::string> expected{"r1", "r2", "r3", "c1", "c2", "c3", "w1", "w2",
                                          "w3", "r4", "r5", "r6", "c4", "c5", "c6", "w4",
                                          "w5", "w6", "r7", "c7", "w7"};
  EXPECT_EQ(stages.log, expected);
  LoggedStages stopped(3);
  stopped.fails_in = 'r';
  stopped.fails_at = 5;
  OrderedPipeline stopping(stopped, 7);
  EXPECT_THROW(stopping.run(), std::runtime_error);
  const std::vector<std::string> before_stop{"r1", "r2", "r3", "c1", "c2", "c3", "w1",
                                             "w2", "w3", "r4", "c4", "w4"};
  EXPECT_EQ(stopped.log, before_stop);
}

TEST(OrderedPipeline, OneFlowStopsAtTheStepThatRaisesAfterEveryEarlierStep) {
  for (char step : {'r', 'c', 'w'}) {
    SCOPED_TRACE(std::string("stop in step ") + step + " of item 3");
    LoggedStages stages;
    stages.fails_in = step;
    stages.fails_at = 3;
    OrderedPipeline pipeline(stages, 5);
    EXPECT_THROW(pipeline.run(), std::runtime_error);
    std::vector<std::string> expected = stepsInTurn(3);
    while (expected.back() != step + std::string("3")) expected.pop_back();
    expected.pop_back();
    EXPECT_EQ(stages.log, expected);
  }
}

}  // namespace
}  // namespace kavenor
