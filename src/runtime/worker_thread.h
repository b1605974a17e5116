// Threads for computing flows: a small stack, and a start that can fail
// without ending the run.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace kavenor {

// Stack of a worker thread. The solver keeps its data in the workspace it
// is given, so a worker needs little stack, and many workers then fit under
// an address-space limit.
inline constexpr std::size_t kWorkerStackBytes = std::size_t{1} << 20;

class WorkerThread {
 public:
  WorkerThread() = default;
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
  // Waits for the body to return, as join().
  ~WorkerThread();

  // Runs `body` on a new thread. False, with nothing started, when the
  // platform gives no thread (a process or address-space limit).
  bool start(std::function<void()> body);

  // Waits for the body to return; nothing when no thread was started.
  void join();

 private:
  static void* run(void* self);

  std::function<void()> body_;
  pthread_t thread_{};
  bool started_ = false;
};

}  // namespace kavenor
