// The worker threads of a run: started once, through WorkerThread, and
// given one job after another, so that no pass of a run starts threads of
// its own.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

#include "runtime/worker_thread.h"

namespace kavenor {

// Runs each job on the workers free for it: worker 0 is the thread that
// calls run, the others are threads the pool starts at construction and
// joins at destruction; they keep the keyboard interrupts and termination
// requests away (blockKeyboardInterrupts), so that the main flow gets
// them. A worker that comes only after a job has ended is not called for
// it, so that a worker the machine does not schedule in time holds up no
// job. Lifetime: one job at a time, given from one thread, never from
// within a job; the pool outlives every job.
class WorkerPool {
 public:
  // `workers` >= 1 counts the calling thread; 0 is taken as 1. A worker
  // thread that cannot be started (a process or address-space limit) is
  // left out, with those after it: size() tells how many there are.
  explicit WorkerPool(unsigned workers);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  unsigned size() const { return size_; }

  // Calls job(t) on the calling thread (t = 0) and on each other worker t
  // that is free before the job ends, each t at most once; returns when the
  // job has ended: when the caller's call and every call begun meanwhile
  // have returned. A job therefore shares its work out dynamically (each
  // call takes work until none is left); t may index a worker's own slot.
  // An exception a call lets out is rethrown here after the end (the
  // lowest t's).
  void run(const std::function<void(unsigned)>& job);

  // Calls job(t) on the other workers only (t = 1 to size() - 1), each as it
  // comes, and returns at once, so that the caller goes on with work of its
  // own (a compute rank's messages). `job` lives until finish(), which must
  // be called before the next job: it ends the job (a worker not come yet
  // is not called), waits for every call begun and rethrows as run does.
  void launch(const std::function<void(unsigned)>& job);
  void finish();

 private:
  void serve(unsigned t);
  void call(unsigned t);

  unsigned size_;
  std::mutex mutex_;
  std::condition_variable started_;
  std::condition_variable finished_;
  const std::function<void(unsigned)>* job_ = nullptr;
  std::uint64_t generation_ = 0;  // of the job now given
  bool open_ = false;             // the job given has not ended
  unsigned active_ = 0;           // other workers in the job given
  bool stopping_ = false;
  std::vector<std::exception_ptr> failures_;
  std::deque<WorkerThread> threads_;
};

}  // namespace kavenor
