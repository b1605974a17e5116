// The worker pool: a job reaches the caller and each free worker at most
// once, its work shared out dynamically is all done when run returns, and
// a failing job leaves the pool usable.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "runtime/worker_pool.h"

namespace kavenor::testing {
namespace {

// Items [0, count) taken one at a time by the calls of one job.
struct Items {
  explicit Items(std::size_t count) : done(count, 0) {}
  std::atomic<std::size_t> next{0};
  std::vector<int> done;
};

TEST(WorkerPool, EveryItemOfEachJobIsDoneOnceBeforeRunReturns) {
  for (const unsigned size : {0u, 1u, 4u}) {
    WorkerPool pool(size);
    EXPECT_EQ(pool.size(), size == 0 ? 1u : size);
    for (int job = 0; job < 50; ++job) {
      Items items(1000);
      std::mutex mutex;
      std::vector<unsigned> called;
      std::set<std::thread::id> threads;
      pool.run([&](unsigned t) {
        {
          const std::lock_guard lock(mutex);
          called.push_back(t);
          threads.insert(std::this_thread::get_id());
        }
        for (std::size_t k; (k = items.next++) < items.done.size();) ++items.done[k];
      });
      EXPECT_EQ(items.done, std::vector<int>(1000, 1)) << "job " << job;
      EXPECT_EQ(std::set<unsigned>(called.begin(), called.end()).size(), called.size());
      EXPECT_EQ(threads.size(), called.size());
      for (const unsigned t : called) EXPECT_LT(t, pool.size());
    }
  }
}

TEST(WorkerPool, CallsWorkerZeroOnTheCallingThread) {
  WorkerPool pool(3);
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id zero;
  pool.run([&](unsigned t) {
    if (t == 0) zero = std::this_thread::get_id();
  });
  EXPECT_EQ(zero, caller);
}

TEST(WorkerPool, OtherWorkersJoinAJobThatWaitsForThem) {
  WorkerPool pool(4);
  std::atomic<unsigned> arrived{0};
  // The caller's call waits for all the others: they come while it lasts.
  pool.run([&](unsigned) {
    ++arrived;
    while (arrived < 4) std::this_thread::yield();
  });
  EXPECT_EQ(arrived, 4u);
}

TEST(WorkerPool, RethrowsAFailureAfterTheJobEndedAndRunsOn) {
  WorkerPool pool(4);
  Items items(200);
  try {
    pool.run([&](unsigned) {
      for (std::size_t k; (k = items.next++) < items.done.size();) {
        if (k == 50) throw std::runtime_error("item 50");
        ++items.done[k];
      }
    });
    ADD_FAILURE() << "no failure rethrown";
  } catch (const std::runtime_error& failure) {
    EXPECT_EQ(std::string(failure.what()), "item 50");
  }
  EXPECT_EQ(items.done[50], 0);
  Items later(100);
  pool.run([&](unsigned) {
    for (std::size_t k; (k = later.next++) < later.done.size();) ++later.done[k];
  });
  EXPECT_EQ(later.done, std::vector<int>(100, 1));
}

TEST(WorkerPool, LaunchLeavesTheCallerFreeAndFinishWaitsForTheOthers) {
  WorkerPool pool(4);
  ASSERT_EQ(pool.size(), 4u);
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<unsigned> arrived{0};
  std::atomic<bool> released{false};
  std::mutex mutex;
  std::set<unsigned> called;
  bool on_caller = false;
  const std::function<void(unsigned)> job = [&](unsigned t) {
    {
      const std::lock_guard lock(mutex);
      called.insert(t);
      on_caller = on_caller || std::this_thread::get_id() == caller;
    }
    ++arrived;
    while (!released) std::this_thread::yield();
  };
  pool.launch(job);
  // The others hold the job until the caller, free meanwhile, lets them go.
  while (arrived < 3) std::this_thread::yield();
  released = true;
  pool.finish();
  EXPECT_EQ(called, (std::set<unsigned>{1, 2, 3}));
  EXPECT_FALSE(on_caller);
  Items later(100);  // and the pool serves the next job
  pool.run([&](unsigned) {
    for (std::size_t k; (k = later.next++) < later.done.size();) ++later.done[k];
  });
  EXPECT_EQ(later.done, std::vector<int>(100, 1));
}

}  // namespace
}  // namespace kavenor::testing
