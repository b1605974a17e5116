/*
 * Hands one job after another to long-lived threads. launch publishes the job under the mutex with
 * a new generation number; each waiting thread that wakes while the job is open counts itself
 * active, calls it and signs off. finish closes the job, waits for the active count to reach 0 and
 * rethrows a stored exception.
 */
#include "runtime/worker_pool.h"

#include <algorithm>

#include "runtime/keyboard_interrupts.h"

namespace kavenor {

WorkerPool::WorkerPool(unsigned workers) : size_(std::max(1u, workers)) {
  failures_.resize(size_);
  for (unsigned t = 1; t < size_; ++t) {
    threads_.emplace_back();
    if (!threads_.back().start([this, t] { serve(t); })) {
      // A process limit: the workers started so far serve (the caller's
      // thread at least), as the threads' count decides nothing else.
      threads_.pop_back();
      size_ = t;
      break;
    }
  }
}

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  started_.notify_all();
  for (WorkerThread& thread : threads_) thread.join();
}

void WorkerPool::call(unsigned t) {
  try {
    (*job_)(t);
  } catch (...) {
    // Each worker writes only its own element, so no lock is needed here; finish reads them after
    // the active count has dropped to 0 under the mutex.
    failures_[t] = std::current_exception();
  }
}

void WorkerPool::serve(unsigned t) {
  blockKeyboardInterrupts();
  std::uint64_t seen = 0;
  while (true) {
    {
      std::unique_lock lock(mutex_);
      started_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      if (!open_) continue;  // it ended before this worker came
      ++active_;
    }
    call(t);
    const std::lock_guard lock(mutex_);
    if (--active_ == 0) finished_.notify_one();
  }
}

void WorkerPool::launch(const std::function<void(unsigned)>& job) {
  {
    const std::lock_guard lock(mutex_);
    job_ = &job;
    open_ = true;
    ++generation_;
  }
  started_.notify_all();
}

void WorkerPool::finish() {
  {
    std::unique_lock lock(mutex_);
    // Closed before the wait, so that no latecomer can join and `job_` can be cleared once the
    // count is 0.
    open_ = false;
    finished_.wait(lock, [&] { return active_ == 0; });
    job_ = nullptr;
  }
  for (std::exception_ptr& failure : failures_) {
    if (failure) {
      const std::exception_ptr first = failure;
      // Emptied before the rethrow, or the next job would report this one's failures.
      std::fill(failures_.begin(), failures_.end(), nullptr);
      std::rethrow_exception(first);
    }
  }
}

void WorkerPool::run(const std::function<void(unsigned)>& job) {
  launch(job);
  // call stores exceptions instead of letting them out, so finish is reached while `job` still
  // exists.
  call(0);
  finish();
}

}  // namespace kavenor
