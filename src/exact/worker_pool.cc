/*
 * Runs one job at a time on threads that sleep between jobs. run publishes the job under the mutex
 * with a new generation, wakes the threads, takes part as worker 0 and then waits until no worker
 * is active. Exceptions are parked per worker and the lowest worker's is rethrown.
 */
#include "exact/worker_pool.h"

#include <algorithm>
#include <system_error>

namespace kavenor::exact {

WorkerPool::WorkerPool(unsigned workers) : size_(std::max(1u, workers)) {
  threads_.reserve(size_ - 1);
  for (unsigned t = 1; t < size_; ++t) {
    try {
      threads_.emplace_back([this, t] { serve(t); });
    } catch (const std::system_error&) {
      // A process limit: the workers started so far serve (the caller's
      // thread at least), as the threads' count decides nothing else.
      size_ = t;
      break;
    }
  }
  failures_.resize(size_);
}

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  started_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::call(unsigned t) {
  try {
    (*job_)(t);
  } catch (...) {
    // Each worker writes its own slot, and run reads the slots only after active_ has fallen to 0.
    failures_[t] = std::current_exception();
  }
}

void WorkerPool::serve(unsigned t) {
  std::uint64_t seen = 0;
  while (true) {
    {
      std::unique_lock lock(mutex_);
      started_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      // A job can end without the workers that wake late, so it must not count on a call for every
      // t.
      if (!open_) continue;  // it ended before this worker came
      ++active_;
    }
    call(t);
    const std::lock_guard lock(mutex_);
    if (--active_ == 0) finished_.notify_one();
  }
}

void WorkerPool::run(const std::function<void(unsigned)>& job) {
  {
    const std::lock_guard lock(mutex_);
    job_ = &job;
    open_ = true;
    ++generation_;
  }
  started_.notify_all();
  call(0);
  {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return active_ == 0; });
    // Closed under the same lock as the wait, so no late worker can pick up job_ once the caller's
    // function may be gone.
    open_ = false;
    job_ = nullptr;
  }
  for (std::exception_ptr& failure : failures_) {
    if (failure) {
      const std::exception_ptr first = failure;
      std::fill(failures_.begin(), failures_.end(), nullptr);
      std::rethrow_exception(first);
    }
  }
}

}  // namespace kavenor::exact
