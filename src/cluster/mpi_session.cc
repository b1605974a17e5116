#include "cluster/mpi_session.h"

#include <mpi.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include "runtime/launcher_tasks.h"
#include "runtime/report.h"
#include "runtime/worker_thread.h"

namespace kavenor {

MpiSession::MpiSession() {
  int granted = MPI_THREAD_SINGLE;
  MPI_Init_thread(nullptr, nullptr, MPI_THREAD_SERIALIZED, &granted);
  if (granted < MPI_THREAD_SERIALIZED) {
    reportLine("the MPI library grants too little thread support");
    MPI_Abort(MPI_COMM_WORLD, 1);
    std::exit(1);
  }
  // Failures come back as error codes, so that rank 0 can report them.
  MPI_Comm_set_errhandler(MPI_COMM_WORLD, MPI_ERRORS_RETURN);
  MPI_Comm_rank(MPI_COMM_WORLD, &rank_);
  MPI_Comm_size(MPI_COMM_WORLD, &size_);
}

namespace {

// A thread that ends the process with `status` unless it is told, within
// `seconds`, that the watched call returned. Lives on the watched call's
// stack; the destructor tells and joins. Without a thread to be had
// nothing is watched.
class EndWatch {
 public:
  EndWatch(int seconds, int status) : seconds_(seconds), status_(status) {
    started_ = thread_.start([this] { watch(); });
  }
  ~EndWatch() {
    if (!started_) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      returned_ = true;
    }
    woken_.notify_one();
    thread_.join();
  }
  EndWatch(const EndWatch&) = delete;
  EndWatch& operator=(const EndWatch&) = delete;

 private:
  void watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (woken_.wait_for(lock, std::chrono::seconds(seconds_), [this] { return returned_; })) {
      return;
    }
    reportLine(kRanksDidNotEnd);
    std::fflush(nullptr);
    ::_exit(status_ == 0 ? 1 : status_);
  }

  const int seconds_;
  const int status_;
  std::mutex mutex_;
  std::condition_variable woken_;
  bool returned_ = false;
  bool started_ = false;
  WorkerThread thread_;
};

}  // namespace

MpiSession::~MpiSession() {
  if (!watched_) {
    MPI_Finalize();
    return;
  }
  EndWatch watch(kFinalizeSeconds, status_);
  MPI_Finalize();
}

bool MpiSession::launched() { return startedByMpiLauncher(); }

}  // namespace kavenor
