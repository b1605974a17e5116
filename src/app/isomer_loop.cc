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

// Reads through the same reader as the worker pool, so that a stop's
// report lists the same routines.
void computeInOneFlow(const IsomerLoop& loop) {
  GraphReader reader;
  std::vector<std::uint32_t> ones;
  for (std::int32_t i = 1; i <= loop.isomers; ++i) {
    reader.readGraphBlockOnes(loop.graph, loop.atoms, i, ones);
    fillFromOnes(loop.matrix, ones);
    if (loop.listing != nullptr) {
      writeAdjacencyListing(*loop.listing, i, loop.atoms, loop.matrix);
    }
    CheckedArray<double> workspace = solverWorkspace(loop.atoms);
    loop.table[i - 1] = computeFingerprint(loop.matrix, loop.atoms,
                                           loop.spectrum, workspace.data());
    writeFingerprintRecord(loop.console, loop.results, i, loop.table[i - 1]);
  }
}

// Isomers read ahead, waiting to be computed or for their turn to be
// written. An isomer's matrix travels as the storage indices of its entries
// 1.0, read straight from the graph block: every computing flow fills a
// matrix of its own, and the main flow fills the loop's matrix only to
// render the listing, so no matrix is written on one core and then on
// another.
struct Pending {
  explicit Pending(std::int32_t atoms) { ones.reserve(3 * extentOf(atoms)); }
  std::vector<std::uint32_t> ones;
  std::string listing;
  double fingerprint = 0.0;
  bool done = false;
};

// Isomers in flight per computing flow: enough for the workers to go on
// while the main flow is held up for a while, computing or descheduled.
constexpr std::int64_t kPendingPerFlow = 16;

// What one computing flow writes while it computes a Fingerprint.
struct Scratch {
  explicit Scratch(std::int32_t atoms)
      : matrix(atoms),
        spectrum(extentOf(atoms)),
        workspace(solverWorkspace(atoms)),
        guard(kGuardReals) {}

  AdjacencyMatrix matrix;
  CheckedArray<double> spectrum;
  CheckedArray<double> workspace;
  // Allocated last and never touched, so that the next flow's buffers do
  // not share a cache line with these: two cores writing one line would
  // slow both.
  static constexpr std::uint64_t kGuardReals = 16;
  CheckedArray<double> guard;
};

// The cores the process may run on, 1 when that cannot be learnt.
unsigned affinityCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return static_cast<unsigned>(CPU_COUNT(&set));
}

// The isomers in flight and the flows that compute them. The main flow
// reads, lists and writes in isomer order; worker threads take isomers in
// order of reading and only run the solver and the formula. When the
// workers take every core the process has, the main flow also computes an
// isomer itself whenever it would otherwise wait, so that its core does
// not idle; with a core to spare it keeps that core for reading and
// writing.
class WorkerPool {
 public:
  WorkerPool(const IsomerLoop& loop, unsigned workers)
      : loop_(loop),
        main_computes_(workers >= affinityCores()),
        capacity_(kPendingPerFlow * static_cast<std::int64_t>(workers + 1)) {
    for (std::int64_t s = 0; s < capacity_; ++s) pending_.emplace_back(loop.atoms);
    // The main flow's scratch comes first, used or not.
    scratch_.reserve(workers + 1);
    for (unsigned w = 0; w <= workers; ++w) scratch_.emplace_back(loop.atoms);
    for (unsigned w = 1; w <= workers; ++w) threads_.emplace_back([this, w] { work(w); });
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
      if (!(main_computes_ && computeUntaken())) waitForTurn();
      writeFinished();
    }
    if (stop) std::rethrow_exception(stop);
  }

 private:
  static constexpr unsigned kMainFlow = 0;

  Pending& slotOf(std::int64_t isomer) { return pending_[isomer % capacity_]; }

  void readAhead(GraphReader& reader) {
    std::int32_t i = static_cast<std::int32_t>(next_read_);
    Pending& pending = slotOf(i);
    reader.readGraphBlockOnes(loop_.graph, loop_.atoms, i, pending.ones);
    pending.listing.clear();
    if (loop_.listing != nullptr) {
      fillFromOnes(loop_.matrix, pending.ones);
      StringSink rendered;
      writeAdjacencyListing(rendered, i, loop_.atoms, loop_.matrix);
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

  double fingerprintOf(const Pending& pending, unsigned flow) {
    Scratch& scratch = scratch_[flow];
    fillFromOnes(scratch.matrix, pending.ones);
    return computeFingerprint(scratch.matrix, loop_.atoms, scratch.spectrum.data(),
                              scratch.workspace.data());
  }

  // Stores the Fingerprint of isomer `i`; true when it is the next to write.
  bool finish(std::int64_t i, double fingerprint) {
    std::lock_guard<std::mutex> lock(mutex_);
    Pending& pending = slotOf(i);
    pending.fingerprint = fingerprint;
    pending.done = true;
    return i == next_write_;
  }

  // In the main flow, while the next isomer to write is not ready: computes
  // the first isomer that no worker took. False when there is none.
  bool computeUntaken() {
    std::int64_t i;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (slotOf(next_write_).done || next_compute_ >= next_read_) return false;
      i = next_compute_++;
    }
    finish(i, fingerprintOf(slotOf(i), kMainFlow));
    return true;
  }

  void work(unsigned flow) {
    blockKeyboardInterrupts();
    for (;;) {
      std::int64_t i;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        work_ready_.wait(lock, [this] { return closing_ || next_compute_ < next_read_; });
        if (next_compute_ >= next_read_) return;
        i = next_compute_++;
      }
      // The main flow waits for its next isomer to write and no other.
      if (finish(i, fingerprintOf(slotOf(i), flow))) finished_.notify_one();
    }
  }

  const IsomerLoop& loop_;
  const bool main_computes_;
  const std::int64_t capacity_;
  std::vector<Pending> pending_;
  std::vector<Scratch> scratch_;  // the main flow's, then one per worker thread
  std::vector<std::thread> threads_;

  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable finished_;
  bool closing_ = false;
  std::int64_t next_read_ = 1;     // next isomer to read
  std::int64_t next_compute_ = 1;  // next isomer to compute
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
  unsigned cores = affinityCores();
  return solverThreadLimit(cores < 1 ? 1 : cores);
}

}  // namespace kavenor
