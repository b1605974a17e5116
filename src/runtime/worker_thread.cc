/*
 * Wraps one POSIX thread with a fixed stack size, joined at the latest by the destructor.
 */
#include "runtime/worker_thread.h"

#include <utility>

namespace kavenor {

WorkerThread::~WorkerThread() { join(); }

bool WorkerThread::start(std::function<void()> body) {
  // Kept in the object because the thread receives only `this`; the object must stay in place
  // until join.
  body_ = std::move(body);
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  bool sized = pthread_attr_setstacksize(&attributes, kWorkerStackBytes) == 0;
  // True only if both steps succeed, so join does nothing after a failed start.
  started_ = sized && pthread_create(&thread_, &attributes, &WorkerThread::run, this) == 0;
  pthread_attr_destroy(&attributes);
  return started_;
}

void WorkerThread::join() {
  if (!started_) return;
  pthread_join(thread_, nullptr);
  started_ = false;
}

void* WorkerThread::run(void* self) {
  static_cast<WorkerThread*>(self)->body_();
  return nullptr;
}

}  // namespace kavenor
