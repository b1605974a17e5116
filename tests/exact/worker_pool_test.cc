// The worker pool: every job reaches every worker exactly once, on
// different threads at once, and a failing job leaves the pool usable.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "exact/worker_pool.h"

namespace kavenor::testing {
namespace {

TEST(WorkerPool, EachJobCallsEveryWorkerOnceOnItsOwnThread) {
  for (const unsigned size : {0u, 1u, 4u}) {
    exact::WorkerPool pool(size);
    const unsigned workers = pool.size();
    EXPECT_EQ(workers, size == 0 ? 1u : size);
    for (int job = 0; job < 50; ++job) {
      std::vector<int> calls(workers, 0);
      std::vector<std::thread::id> ids(workers);
      pool.run([&](unsigned t) {
        ++calls[t];
        ids[t] = std::this_thread::get_id();
      });
      EXPECT_EQ(calls, std::vector<int>(workers, 1)) << "job " << job;
      EXPECT_EQ(ids[0], std::this_thread::get_id());
      EXPECT_EQ(std::set<std::thread::id>(ids.begin(), ids.end()).size(), workers);
    }
  }
}

TEST(WorkerPool, AllWorkersRunAtOnce) {
  exact::WorkerPool pool(4);
  std::atomic<unsigned> arrived{0};
  // Each call waits for all the others: this ends only when they run at once.
  pool.run([&](unsigned) {
    ++arrived;
    while (arrived < 4) std::this_thread::yield();
  });
  EXPECT_EQ(arrived, 4u);
}

TEST(WorkerPool, RethrowsTheLowestWorkersFailureAfterAllReturnedAndRunsOn) {
  exact::WorkerPool pool(4);
  std::atomic<unsigned> returned{0};
  try {
    pool.run([&](unsigned t) {
      ++returned;
      if (t == 2 || t == 3) throw std::runtime_error("worker " + std::to_string(t));
    });
    ADD_FAILURE() << "no failure rethrown";
  } catch (const std::runtime_error& failure) {
    EXPECT_EQ(std::string(failure.what()), "worker 2");
  }
  EXPECT_EQ(returned, 4u);
  std::atomic<unsigned> later{0};
  pool.run([&](unsigned) { ++later; });
  EXPECT_EQ(later, 4u);
}

}  // namespace
}  // namespace kavenor::testing
