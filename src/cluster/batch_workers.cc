/*
 * Shares the isomers of queued batches among pool threads and collects each batch once its last
 * isomer is done. add() queues a batch; work() claims a few isomers through nextIsomers(),
 * computes them without the lock and reports through complete(), which moves a finished batch to
 * the list that takeComputed() empties. One mutex guards both lists and the counters of queued
 * batches.
 */
#include "cluster/batch_workers.h"

#include <algorithm>
#include <new>

#include "records/run_stop.h"

namespace kavenor {

BatchWorkers::BatchWorkers(std::int32_t atoms, unsigned workers, WorkerPool& pool)
    : atoms_(atoms), pool_(pool) {
  const unsigned usable = std::min(workers, pool.size() - 1);
  for (unsigned w = 0; w < usable && prepareWorker(); ++w) {
  }
  job_ = [this](unsigned t) {
    // Threads beyond the prepared buffers return at once; for t = 0 the unsigned t - 1 wraps to
    // the largest value and fails the test too.
    if (t - 1 < scratch_.size()) work(scratch_[t - 1]);
  };
  if (!scratch_.empty()) pool_.launch(job_);
}

// The buffers are had here, on the calling thread, so that no stop is
// raised on a worker's.
bool BatchWorkers::prepareWorker() {
  try {
    scratch_.emplace_back(atoms_);
  } catch (const RunStop& stop) {
    if (stop.code() != StopCode::kOutOfMemory) throw;
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

BatchWorkers::~BatchWorkers() {
  if (scratch_.empty()) return;
  {
    // Set under the lock, so that a worker between testing its condition and falling asleep cannot
    // miss the wake-up.
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  work_ready_.notify_all();
  pool_.finish();
}

void BatchWorkers::add(std::unique_ptr<ReceivedBatch> batch) {
  batch->outcomes.resize(batch->isomers.size());
  batch->next = 0;
  batch->remaining = batch->isomers.size();
  std::lock_guard<std::mutex> lock(mutex_);
  // An empty batch gives no task, so complete() would never move it.
  if (batch->remaining == 0) {
    computed_.push_back(std::move(batch));
    return;
  }
  open_.push_back(std::move(batch));
  work_ready_.notify_all();
}

std::vector<std::unique_ptr<ReceivedBatch>> BatchWorkers::takeComputed(
    std::chrono::microseconds patience) {
  std::unique_lock<std::mutex> lock(mutex_);
  computed_ready_.wait_for(lock, patience, [this] { return !computed_.empty(); });
  std::vector<std::unique_ptr<ReceivedBatch>> taken;
  taken.swap(computed_);
  return taken;
}

BatchWorkers::Task BatchWorkers::nextIsomers(std::size_t most) {
  for (const std::unique_ptr<ReceivedBatch>& batch : open_) {
    if (batch->next >= batch->isomers.size()) continue;
    // With 10 isomers and `most` 8, one task takes 0 to 7 and the next 8 and 9.
    const Task task{batch.get(), batch->next,
                    std::min(most, batch->isomers.size() - batch->next)};
    batch->next += task.count;
    return task;
  }
  return {};
}

void BatchWorkers::complete(const Task& task, const double* fingerprints) {
  std::lock_guard<std::mutex> lock(mutex_);
  ReceivedBatch* batch = task.batch;
  for (std::size_t k = 0; k < task.count; ++k) {
    const std::size_t index = task.first + k;
    batch->outcomes[index] = {batch->isomers[index].number, fingerprints[k]};
  }
  batch->remaining -= task.count;
  if (batch->remaining > 0) return;
  for (auto it = open_.begin(); it != open_.end(); ++it) {
    if (it->get() != batch) continue;
    computed_.push_back(std::move(*it));
    open_.erase(it);
    break;
  }
  computed_ready_.notify_one();
}

void BatchWorkers::work(FingerprintScratch& scratch) {
  // Consecutive isomers of a batch, computed side by side.
  constexpr std::size_t kMostLanes = 8;
  double fingerprints[kMostLanes];
  const std::size_t lanes = std::min(scratch.batchSize(), kMostLanes);
  for (;;) {
    Task task;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      work_ready_.wait(lock, [&] {
        // Closing is tested first, so the task stays empty and unclaimed isomers are abandoned.
        return closing_ || (task = nextIsomers(lanes)).batch != nullptr;
      });
      if (task.batch == nullptr) return;
    }
    // The batch pointer stays valid without the lock: open_ keeps the batch until this task, too,
    // is subtracted from `remaining`.
    scratch.fingerprintsOf(
        task.count, [&](std::size_t k) { return task.batch->isomers[task.first + k].ones; },
        fingerprints);
    complete(task, fingerprints);
  }
}

}  // namespace kavenor
