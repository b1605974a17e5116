// The worker threads of a compute rank: the Fingerprints of received
// batches on every usable core.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

#include "cluster/wire.h"
#include "runtime/worker_pool.h"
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

// The workers of the rank's pool (all but the caller's thread, which keeps
// the messages) computing the isomers of the batches given to them, in
// order of arrival, each with a matrix, Spectrum and workspace of its own,
// and the lanes to compute several consecutive isomers at once.
// A compute rank receives whole batches and returns each whole as soon as
// its last isomer is done, in any order, while the ordered pipeline reads
// and writes single items in order through one ring on its main flow,
// which a rank has no use for. Lifetime: within the pool's; the pool runs
// no other job meanwhile.
class BatchWorkers {
 public:
  // Uses up to `workers` of the pool's other workers (pool.size() - 1 at
  // most, fewer when the pool started fewer threads); a worker whose
  // buffers cannot be had (out of memory) is left out, with those after
  // it. Raises nothing of that: count() tells how many compute, possibly
  // none.
  BatchWorkers(std::int32_t atoms, unsigned workers, WorkerPool& pool);
  // Abandons what is not computed yet and waits for the workers once their
  // current isomer is done.
  ~BatchWorkers();
  BatchWorkers(const BatchWorkers&) = delete;
  BatchWorkers& operator=(const BatchWorkers&) = delete;

  // The workers that compute.
  std::size_t count() const { return scratch_.size(); }

  // May raise std::bad_alloc (nothing added then).
  void add(std::unique_ptr<ReceivedBatch> batch);
  // The batches whose every isomer is computed, in order of completion;
  // waits at most `patience` when there is none yet.
  std::vector<std::unique_ptr<ReceivedBatch>> takeComputed(std::chrono::microseconds patience);

 private:
  bool prepareWorker();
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
  std::deque<FingerprintScratch> scratch_;  // worker t's at t - 1, made before the job
  WorkerPool& pool_;
  std::function<void(unsigned)> job_;
};


}  // namespace kavenor
