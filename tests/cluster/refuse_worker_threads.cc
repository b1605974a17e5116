// A library to preload into the ranks of a job: pthread_create refuses
// (EAGAIN, as under a process limit) every thread with the stack of a
// worker thread (kWorkerStackBytes) on the ranks listed, comma-separated,
// in REFUSE_WORKER_THREADS_ON_RANKS; other threads, and every thread of the
// other ranks and of processes outside a job, start as usual.
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

constexpr std::size_t kWorkerStack = std::size_t{1} << 20;

bool refusedHere() {
  const char* rank = std::getenv("OMPI_COMM_WORLD_RANK");
  const char* ranks = std::getenv("REFUSE_WORKER_THREADS_ON_RANKS");
  if (rank == nullptr || ranks == nullptr) return false;
  std::istringstream list(ranks);
  for (std::string item; std::getline(list, item, ',');) {
    if (item == rank) return true;
  }
  return false;
}

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*body)(void*), void* argument) {
  using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const auto real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  std::size_t stack = 0;
  if (attributes != nullptr && pthread_attr_getstacksize(attributes, &stack) == 0 &&
      stack == kWorkerStack && refusedHere()) {
    return EAGAIN;
  }
  return real(thread, attributes, body, argument);
}
