#include "runtime/worker_thread.h"

#include <sched.h>

#include <utility>

namespace kavenor {

unsigned availableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  int count = CPU_COUNT(&set);
  return count < 1 ? 1 : static_cast<unsigned>(count);
}

WorkerThread::~WorkerThread() { join(); }

bool WorkerThread::start(std::function<void()> body) {
  body_ = std::move(body);
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  bool sized = pthread_attr_setstacksize(&attributes, kWorkerStackBytes) == 0;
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
