// The worker threads of a compute rank: the Fingerprints of received
// batches on every usable core.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>
#include <deque>
#include <mutex>
#include <vector>

#include "runtime/worker_thread.h"
#include "cluster/wire.h"
#include "spectra/fingerprint_scratch.h"

namespace kavenor {

// A batch as received, and what has been computed of it.
struct ReceivedBatch {
  std::vector<std::uint32_t> words;      // the message
  std::vector<ClaimedIsomer> isomers;    // their ones point into `words`
  std::vector<wire::Outcome> outcomes;   // in the order of `isomers`
  std::size_t next = 0;                  // next isomer for a worker
  std::size_t remaining = 0;             // isomers not yet computed
};

// Threads that compute the isomers of the batches given to them, in order of
// arrival, each thread with a matrix, Spectrum and workspace of its own, and
// the lanes to compute several consecutive isomers at once.
// A pool of its own beside the ordered pipeline's: a compute rank receives
// whole batches and returns each whole as soon as its last isomer is done,
// in any order, while the pipeline reads and writes single items in order
// through one ring on its main flow, which a rank has no use for.
class BatchWorkers {
 public:
  // Starts up to `workers` threads through WorkerThread; a worker whose
  // buffers (out of memory) or thread (a process or address-space limit)
  // cannot be had is left out, with those after it. Raises nothing of that:
  // count() tells how many started, possibly none.
  BatchWorkers(std::int32_t atoms, unsigned workers);
  // Abandons what is not computed yet and joins the threads once their
  // current isomer is done.
  ~BatchWorkers();
  BatchWorkers(const BatchWorkers&) = delete;
  BatchWorkers& operator=(const BatchWorkers&) = delete;

  // The threads that started.
  std::size_t count() const { return threads_.size(); }

  // May raise std::bad_alloc (nothing added then).
  void add(std::unique_ptr<ReceivedBatch> batch);
  // The batches whose every isomer is computed, in order of completion;
  // waits at most `patience` when there is none yet.
  std::vector<std::unique_ptr<ReceivedBatch>> takeComputed(std::chrono::microseconds patience);

 private:
  bool startWorker();
  void work(FingerprintScratch& scratch);
  // Isomers first to first + count - 1 of `batch`, for one worker.
  struct Task {
    ReceivedBatch* batch = nullptr;
    std::size_t first = 0;
    std::size_t count = 0;
  };
  // Under the lock: the next isomers to compute, up to `most` of one batch
  // (computed side by side), or no batch.
  Task nextIsomers(std::size_t most);
  void complete(const Task& task, const double* fingerprints);

  const std::int32_t atoms_;
  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable computed_ready_;
  std::list<std::unique_ptr<ReceivedBatch>> open_;  // in order of arrival
  std::vector<std::unique_ptr<ReceivedBatch>> computed_;
  bool closing_ = false;
  std::deque<FingerprintScratch> scratch_;  // one per thread, made before it
  std::deque<WorkerThread> threads_;
};


}  // namespace kavenor
