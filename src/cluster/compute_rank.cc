// The life of a compute rank: hello, start, batches in and results out, end.
#include <mpi.h>

#include <chrono>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cluster/batch_workers.h"
#include "cluster/remote_flows.h"
#include "cluster/wire.h"
#include "runtime/report.h"
#include "spectra/fingerprint.h"
#include "runtime/checked_array.h"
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

// Receives the batch that `status` announces into the workers.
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

// Computes batches until rank 0 sends kEnd; the exit status.
int serveBatches(std::int32_t atoms, unsigned worker_count) {
  BatchWorkers workers(atoms, worker_count);
  ResultSender sender;
  for (;;) {
    int flag = 0;
    MPI_Status status;
    if (MPI_Iprobe(kRoot, MPI_ANY_TAG, MPI_COMM_WORLD, &flag, &status) != MPI_SUCCESS) {
      return brokenMessage("MPI failed while waiting for work");
    }
    if (flag && status.MPI_TAG == wire::kEnd) break;
    if (flag && status.MPI_TAG != wire::kBatch) return brokenMessage("unexpected message");
    if (flag && !receiveBatch(status, atoms, workers)) return brokenMessage("broken batch");
    for (auto& batch : workers.takeComputed(flag ? std::chrono::microseconds(0) : kIdleWait)) {
      if (!sender.send(std::move(batch))) return brokenMessage("MPI failed to send results");
    }
    if (!sender.reap(false)) return brokenMessage("MPI failed to send results");
  }
  // What was sent reaches rank 0 before the goodbye, which it drains.
  if (!receiveEmpty(wire::kEnd) || !sender.reap(true)) return brokenMessage("MPI failed at the end");
  return 0;
}

}  // namespace

int runComputeRank() {
  const unsigned worker_count = usableSolverThreads();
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
    exit_status = serveBatches(atoms, worker_count);
  } else if (tag != wire::kEnd || !receiveEmpty(wire::kEnd)) {
    return brokenMessage("unexpected message before the start");
  }
  if (exit_status != 0) return exit_status;
  if (MPI_Send(nullptr, 0, MPI_BYTE, kRoot, wire::kBye, MPI_COMM_WORLD) != MPI_SUCCESS) {
    return brokenMessage("MPI failed to say goodbye");
  }
  return 0;
}

}  // namespace kavenor
