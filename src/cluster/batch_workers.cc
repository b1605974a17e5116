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

std::pair<ReceivedBatch*, std::size_t> BatchWorkers::nextIsomer() {
  for (const std::unique_ptr<ReceivedBatch>& batch : open_) {
    if (batch->next < batch->isomers.size()) return {batch.get(), batch->next++};
  }
  return {nullptr, 0};
}

void BatchWorkers::complete(ReceivedBatch* batch, std::size_t index, double fingerprint) {
  std::lock_guard<std::mutex> lock(mutex_);
  batch->outcomes[index] = {batch->isomers[index].number, fingerprint};
  if (--batch->remaining > 0) return;
  for (auto it = open_.begin(); it != open_.end(); ++it) {
    if (it->get() != batch) continue;
    computed_.push_back(std::move(*it));
    open_.erase(it);
    break;
  }
  computed_ready_.notify_one();
}

void BatchWorkers::work(FingerprintScratch& scratch) {
  for (;;) {
    std::pair<ReceivedBatch*, std::size_t> task;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      work_ready_.wait(lock, [&] { return closing_ || (task = nextIsomer()).first != nullptr; });
      if (task.first == nullptr) return;
    }
    complete(task.first, task.second,
             scratch.fingerprintOf(task.first->isomers[task.second].ones));
  }
}

}  // namespace kavenor
