#include "app/isomer_loop.h"

#include <sched.h>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "spectra/adjacency_listing.h"
#include "spectra/fingerprint.h"
#include "spectra/fingerprint_file.h"
#include "spectra/graph_block.h"
#include "spectra/solver_concurrency.h"
#include "spectra/spectrum.h"
#include "textio/keyboard_interrupts.h"
#include "textio/routine_stack.h"
#include "textio/run_stop.h"

namespace kavenor {
namespace {

void refuseTooFewAtoms(std::int32_t atoms) {
  if (atoms >= 1 && atoms < kFewestAtoms) {
    stopRunWithMessage(
        StopCode::kTooFewAtoms,
        "atom count " + std::to_string(atoms) +
            " is too small: a Fingerprint needs at least " +
            std::to_string(kFewestAtoms) + " atoms");
  }
}

void computeInOneFlow(const IsomerLoop& loop) {
  GraphReader reader;
  for (std::int32_t i = 1; i <= loop.isomers; ++i) {
    reader.readGraphBlock(loop.graph, loop.atoms, i, loop.matrix);
    if (loop.listing != nullptr) {
      writeAdjacencyListing(*loop.listing, i, loop.atoms, loop.matrix);
    }
    CheckedArray<double> workspace = solverWorkspace(loop.atoms);
    loop.table[i - 1] = computeFingerprint(loop.matrix, loop.atoms,
                                           loop.spectrum, workspace.data());
    writeFingerprintRecord(loop.console, loop.results, i, loop.table[i - 1]);
  }
}

// Isomers read ahead, waiting for a worker or for their turn to be written.
struct Pending {
  explicit Pending(std::int32_t atoms) : matrix(atoms) {}
  AdjacencyMatrix matrix;
  std::string listing;
  double fingerprint = 0.0;
  bool done = false;
};

// The isomers in flight and the worker threads that compute them. The main
// flow reads, lists and writes in isomer order; workers take isomers in
// order of reading and only run the solver and the formula.
class WorkerPool {
 public:
  WorkerPool(const IsomerLoop& loop, unsigned workers)
      : loop_(loop), capacity_(4 * static_cast<std::int64_t>(workers)) {
    for (std::int64_t s = 0; s < capacity_; ++s) pending_.emplace_back(loop.atoms);
    for (unsigned w = 0; w < workers; ++w) {
      spectra_.emplace_back(extentOf(loop.atoms));
      workspaces_.push_back(solverWorkspace(loop.atoms));
    }
    for (unsigned w = 0; w < workers; ++w) threads_.emplace_back([this, w] { work(w); });
  }

  ~WorkerPool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      closing_ = true;
    }
    work_ready_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  void run() {
    GraphReader reader;
    std::exception_ptr stop;
    while (next_write_ <= loop_.isomers) {
      while (!stop && next_read_ <= loop_.isomers &&
             next_read_ - next_write_ < capacity_) {
        try {
          readAhead(reader);
        } catch (const RunStop&) {
          stop = std::current_exception();
        }
        writeFinished();
      }
      // Reading ahead may have written the last isomer already.
      if (next_write_ > loop_.isomers) break;
      if (stop && next_write_ == next_read_) break;
      waitForTurn();
      writeFinished();
    }
    if (stop) std::rethrow_exception(stop);
  }

 private:
  Pending& slotOf(std::int64_t isomer) { return pending_[isomer % capacity_]; }

  void readAhead(GraphReader& reader) {
    std::int32_t i = static_cast<std::int32_t>(next_read_);
    Pending& pending = slotOf(i);
    reader.readGraphBlock(loop_.graph, loop_.atoms, i, pending.matrix);
    pending.listing.clear();
    if (loop_.listing != nullptr) {
      StringSink rendered;
      writeAdjacencyListing(rendered, i, loop_.atoms, pending.matrix);
      pending.listing = rendered.text();
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pending.done = false;
      ++next_read_;
    }
    work_ready_.notify_one();
  }

  void waitForTurn() {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] {
      return next_write_ >= next_read_ || slotOf(next_write_).done;
    });
  }

  // Writes every isomer whose turn has come and whose Fingerprint is ready.
  void writeFinished() {
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (next_write_ >= next_read_ || !slotOf(next_write_).done) return;
      }
      std::int32_t i = static_cast<std::int32_t>(next_write_);
      Pending& pending = slotOf(i);
      if (loop_.listing != nullptr) loop_.listing->writeRendered(pending.listing);
      loop_.table[i - 1] = pending.fingerprint;
      writeFingerprintRecord(loop_.console, loop_.results, i, pending.fingerprint);
      std::lock_guard<std::mutex> lock(mutex_);
      ++next_write_;
    }
  }

  void work(unsigned w) {
    blockKeyboardInterrupts();
    for (;;) {
      std::int64_t i;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        work_ready_.wait(lock, [this] { return closing_ || next_compute_ < next_read_; });
        if (next_compute_ >= next_read_) return;
        i = next_compute_++;
      }
      Pending& pending = slotOf(i);
      double fingerprint = computeFingerprint(
          pending.matrix, loop_.atoms, spectra_[w].data(), workspaces_[w].data());
      {
        std::lock_guard<std::mutex> lock(mutex_);
        pending.fingerprint = fingerprint;
        pending.done = true;
      }
      finished_.notify_one();
    }
  }

  const IsomerLoop& loop_;
  const std::int64_t capacity_;
  std::vector<Pending> pending_;
  std::vector<CheckedArray<double>> spectra_;
  std::vector<CheckedArray<double>> workspaces_;
  std::vector<std::thread> threads_;

  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable finished_;
  bool closing_ = false;
  std::int64_t next_read_ = 1;     // next isomer to read
  std::int64_t next_compute_ = 1;  // next isomer for a worker
  std::int64_t next_write_ = 1;    // next isomer to write
};

}  // namespace

void computeIsomers(const IsomerLoop& loop, unsigned workers) {
  ActiveRoutine active("app");
  if (loop.isomers < 1) return;
  refuseTooFewAtoms(loop.atoms);
  if (workers < 2 || loop.atoms < kFewestAtoms || loop.isomers < 2) {
    computeInOneFlow(loop);
    return;
  }
  WorkerPool pool(loop, workers);
  pool.run();
}

unsigned usableWorkers() {
  cpu_set_t set;
  CPU_ZERO(&set);
  unsigned cores = 1;
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    cores = static_cast<unsigned>(CPU_COUNT(&set));
  }
  return solverThreadLimit(cores < 1 ? 1 : cores);
}

}  // namespace kavenor
