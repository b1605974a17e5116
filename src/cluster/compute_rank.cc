// The life of a compute rank: hello, start, batches in and results out, end.
#include <mpi.h>

#include <chrono>
#include <iterator>
#include <list>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "cluster/batch_workers.h"
#include "cluster/compute_rank.h"
#include "cluster/wire.h"
#include "records/run_stop.h"
#include "runtime/checked_array.h"
#include "runtime/report.h"
#include "runtime/worker_pool.h"
#include "spectra/fingerprint.h"
#include "spectra/solver_concurrency.h"

namespace kavenor {
namespace {

constexpr int kRoot = 0;
// How long an idle compute rank sleeps between looks at its messages: MPI's
// blocking calls spin, and the cores belong to the workers.
constexpr std::chrono::microseconds kIdleWait{500};
constexpr std::chrono::milliseconds kDialogueWait{5};
constexpr std::int32_t kMostAtoms = 65535;

int brokenMessage(const char* what) {
  int rank = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  reportLine("compute rank " + std::to_string(rank) + ": " + what);
  return 1;
}

// Waits without spinning for a message from rank 0; its tag, or -1 when MPI
// fails.
int awaitMessage(std::chrono::microseconds wait, MPI_Status& status) {
  for (;;) {
    int flag = 0;
    if (MPI_Iprobe(kRoot, MPI_ANY_TAG, MPI_COMM_WORLD, &flag, &status) != MPI_SUCCESS) return -1;
    if (flag) return status.MPI_TAG;
    std::this_thread::sleep_for(wait);
  }
}

bool receiveEmpty(int tag) {
  return MPI_Recv(nullptr, 0, MPI_BYTE, kRoot, tag, MPI_COMM_WORLD, MPI_STATUS_IGNORE) ==
         MPI_SUCCESS;
}

// Results on their way to rank 0, kept until MPI is done with them.
class ResultSender {
 public:
  bool send(std::unique_ptr<ReceivedBatch> batch) {
    pending_.push_back({std::move(batch), MPI_REQUEST_NULL});
    Pending& p = pending_.back();
    const auto bytes = static_cast<int>(p.batch->outcomes.size() * sizeof(wire::Outcome));
    return MPI_Isend(p.batch->outcomes.data(), bytes, MPI_BYTE, kRoot, wire::kResults,
                     MPI_COMM_WORLD, &p.request) == MPI_SUCCESS;
  }
  // Drops what has been sent; with `all`, waits for every send first.
  bool reap(bool all) {
    for (auto it = pending_.begin(); it != pending_.end();) {
      int done = 0;
      int rc = all ? MPI_Wait(&it->request, MPI_STATUS_IGNORE)
                   : MPI_Test(&it->request, &done, MPI_STATUS_IGNORE);
      if (rc != MPI_SUCCESS) return false;
      it = (all || done) ? pending_.erase(it) : std::next(it);
    }
    return true;
  }

 private:
  struct Pending {
    std::unique_ptr<ReceivedBatch> batch;
    MPI_Request request;
  };
  std::list<Pending> pending_;
};

// Receives the batch that `status` announces into the workers. May raise
// std::bad_alloc.
bool receiveBatch(const MPI_Status& status, std::int32_t atoms, BatchWorkers& workers) {
  int words = 0;
  MPI_Get_count(&status, MPI_UINT32_T, &words);
  auto batch = std::make_unique<ReceivedBatch>();
  batch->words.resize(static_cast<std::size_t>(words < 0 ? 0 : words));
  if (MPI_Recv(batch->words.data(), words, MPI_UINT32_T, kRoot, wire::kBatch, MPI_COMM_WORLD,
               MPI_STATUS_IGNORE) != MPI_SUCCESS) {
    return false;
  }
  if (!wire::decodeBatch(batch->words, extentOf(atoms) * extentOf(atoms), batch->isomers)) {
    return false;
  }
  workers.add(std::move(batch));
  return true;
}

// Drops the batch that `status` announces; without the memory for it, by
// a receive into too small a buffer, which MPI completes with a truncation
// error.
bool dropBatch(const MPI_Status& status) {
  int words = 0;
  MPI_Get_count(&status, MPI_UINT32_T, &words);
  try {
    std::vector<std::uint32_t> dropped(static_cast<std::size_t>(words < 0 ? 0 : words));
    return MPI_Recv(dropped.data(), words, MPI_UINT32_T, kRoot, wire::kBatch, MPI_COMM_WORLD,
                    MPI_STATUS_IGNORE) == MPI_SUCCESS;
  } catch (const std::bad_alloc&) {
    std::uint32_t word = 0;
    MPI_Recv(&word, 1, MPI_UINT32_T, kRoot, wire::kBatch, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
    return true;
  }
}

// What ends a rank's serving: kEnd from rank 0, or a withdrawal.
enum class Served { kEnd, kWithdraw, kBroken };

Served broken(const char* what) {
  brokenMessage(what);
  return Served::kBroken;
}

// Computes batches until rank 0 sends kEnd, or until a batch cannot be
// had in memory.
Served computeBatches(std::int32_t atoms, BatchWorkers& workers, ResultSender& sender) {
  for (;;) {
    int flag = 0;
    MPI_Status status;
    if (MPI_Iprobe(kRoot, MPI_ANY_TAG, MPI_COMM_WORLD, &flag, &status) != MPI_SUCCESS) {
      return broken("MPI failed while waiting for work");
    }
    if (flag && status.MPI_TAG == wire::kEnd) return Served::kEnd;
    if (flag && status.MPI_TAG != wire::kBatch) return broken("unexpected message");
    try {
      if (flag && !receiveBatch(status, atoms, workers)) {
        return broken("broken batch");
      }
    } catch (const std::bad_alloc&) {
      return Served::kWithdraw;
    }
    for (auto& batch : workers.takeComputed(flag ? std::chrono::microseconds(0) : kIdleWait)) {
      if (!sender.send(std::move(batch))) {
        return broken("MPI failed to send results");
      }
    }
    if (!sender.reap(false)) return broken("MPI failed to send results");
  }
}

// Tells rank 0 that this rank computes nothing more, and drops what still
// comes until kEnd.
bool withdraw() {
  if (MPI_Send(nullptr, 0, MPI_BYTE, kRoot, wire::kWithdraw, MPI_COMM_WORLD) != MPI_SUCCESS) {
    return false;
  }
  for (;;) {
    MPI_Status status;
    const int tag = awaitMessage(kIdleWait, status);
    if (tag == wire::kEnd) return true;
    if (tag != wire::kBatch || !dropBatch(status)) return false;
  }
}

bool sayWorkers(std::size_t count) {
  const auto workers = static_cast<std::int32_t>(count);
  return MPI_Send(&workers, 1, MPI_INT32_T, kRoot, wire::kWorkers, MPI_COMM_WORLD) == MPI_SUCCESS;
}

// Serves batches until rank 0 sends kEnd (which is left to receive); the
// exit status.
int serveBatches(std::int32_t atoms, unsigned worker_count, WorkerPool& pool) {
  ResultSender sender;
  Served served = Served::kWithdraw;
  try {
    BatchWorkers workers(atoms, worker_count, pool);
    if (workers.count() > 0 && workers.count() < worker_count && !sayWorkers(workers.count())) {
      return brokenMessage("MPI failed to tell its workers");
    }
    if (workers.count() > 0) served = computeBatches(atoms, workers, sender);
  } catch (const std::bad_alloc&) {
    served = Served::kWithdraw;
  } catch (const RunStop&) {
    served = Served::kWithdraw;  // as without memory: rank 0 computes the share
  }
  if (served == Served::kBroken) return 1;
  if (served == Served::kWithdraw && !withdraw()) return brokenMessage("MPI failed to withdraw");
  // What was sent reaches rank 0 before the goodbye, which it drains.
  if (!receiveEmpty(wire::kEnd) || !sender.reap(true)) return brokenMessage("MPI failed at the end");
  return 0;
}

}  // namespace

int runComputeRank() {
  const unsigned worker_count = usableSolverThreads();
  // The rank's threads, made once: the workers besides this thread, which
  // keeps the messages.
  WorkerPool pool(worker_count + 1);
  const auto workers = static_cast<std::int32_t>(worker_count);
  if (MPI_Send(&workers, 1, MPI_INT32_T, kRoot, wire::kHello, MPI_COMM_WORLD) != MPI_SUCCESS) {
    return brokenMessage("MPI failed to greet rank 0");
  }
  MPI_Status status;
  int tag = awaitMessage(kDialogueWait, status);
  int exit_status = 0;
  if (tag == wire::kStart) {
    std::int32_t atoms = 0;
    if (MPI_Recv(&atoms, 1, MPI_INT32_T, kRoot, wire::kStart, MPI_COMM_WORLD,
                 MPI_STATUS_IGNORE) != MPI_SUCCESS) {
      return brokenMessage("MPI failed to receive the start");
    }
    // Rank 0 refuses these before it starts; ones are 32-bit indices.
    if (atoms < kFewestAtoms || atoms > kMostAtoms) return brokenMessage("bad atom count");
    exit_status = serveBatches(atoms, worker_count, pool);
  } else if (tag != wire::kEnd || !receiveEmpty(wire::kEnd)) {
    return brokenMessage("unexpected message before the start");
  }
  if (exit_status != 0) return exit_status;
  if (MPI_Send(nullptr, 0, MPI_BYTE, kRoot, wire::kBye, MPI_COMM_WORLD) != MPI_SUCCESS) {
    return brokenMessage("MPI failed to say goodbye");
  }
  MPI_Status release;
  if (awaitMessage(kIdleWait, release) != wire::kRelease || !receiveEmpty(wire::kRelease)) {
    return brokenMessage("unexpected message after the goodbye");
  }
  return 0;
}

}  // namespace kavenor
