#include "cluster/batch_workers.h"

#include <sched.h>

#include "spectra/adjacency_matrix.h"
#include "spectra/fingerprint.h"
#include "spectra/solver_concurrency.h"
#include "spectra/spectrum.h"
#include "textio/checked_array.h"
#include "textio/keyboard_interrupts.h"

namespace kavenor {
namespace {

// What one worker writes while it computes a Fingerprint.
struct Scratch {
  explicit Scratch(std::int32_t atoms)
      : matrix(atoms), spectrum(extentOf(atoms)), workspace(solverWorkspace(atoms)) {}

  double fingerprintOf(const ClaimedIsomer& isomer, std::int32_t atoms) {
    matrix.clear();
    for (std::uint32_t e : isomer.ones) matrix.data()[e] = 1.0;
    return computeFingerprint(matrix, atoms, spectrum.data(), workspace.data());
  }

  AdjacencyMatrix matrix;
  CheckedArray<double> spectrum;
  CheckedArray<double> workspace;
};

}  // namespace

BatchWorkers::BatchWorkers(std::int32_t atoms, unsigned workers) : atoms_(atoms) {
  for (unsigned w = 0; w < workers; ++w) threads_.emplace_back([this] { work(); });
}

BatchWorkers::~BatchWorkers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  work_ready_.notify_all();
  for (std::thread& thread : threads_) thread.join();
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

void BatchWorkers::work() {
  blockKeyboardInterrupts();
  Scratch scratch(atoms_);
  for (;;) {
    std::pair<ReceivedBatch*, std::size_t> task;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      work_ready_.wait(lock, [&] { return closing_ || (task = nextIsomer()).first != nullptr; });
      if (task.first == nullptr) return;
    }
    complete(task.first, task.second,
             scratch.fingerprintOf(task.first->isomers[task.second], atoms_));
  }
}

unsigned computeRankWorkers() {
  cpu_set_t set;
  CPU_ZERO(&set);
  unsigned cores = 1;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
    cores = static_cast<unsigned>(CPU_COUNT(&set));
  }
  return solverThreadLimit(cores);
}

}  // namespace kavenor
