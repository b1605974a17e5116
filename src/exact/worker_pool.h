// A fixed set of worker threads, started once and given one job after
// another, so that the passes of a run do not start threads of their own.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kavenor::exact {

// Runs each job on all its workers at once: worker 0 is the thread that
// calls run, the others are threads the pool starts at construction and
// joins at destruction. Lifetime: run is called from one thread at a time,
// never from within a job.
class WorkerPool {
 public:
  // `workers` >= 1 counts the calling thread; 0 is taken as 1.
  explicit WorkerPool(unsigned workers);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  unsigned size() const { return size_; }

  // Calls job(t) for every t in [0, size()) at once, each on its own
  // worker, and returns when all have returned. An exception a call lets
  // out is rethrown here after all have returned (the lowest t's).
  void run(const std::function<void(unsigned)>& job);

 private:
  void serve(unsigned t);
  void call(unsigned t);

  unsigned size_;
  std::mutex mutex_;
  std::condition_variable started_;
  std::condition_variable finished_;
  const std::function<void(unsigned)>* job_ = nullptr;
  std::uint64_t generation_ = 0;  // of the job now given
  unsigned running_ = 0;          // workers still in the job given
  bool stopping_ = false;
  std::vector<std::exception_ptr> failures_;
  std::vector<std::thread> threads_;
};

}  // namespace kavenor::exact
