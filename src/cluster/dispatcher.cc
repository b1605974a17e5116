// The life of rank 0's dispatcher: the compute ranks' hello, the start and
// the end of the job's compute ranks. Its thread's loop: dispatch_loop.cc.
#include "cluster/dispatcher.h"

#include <algorithm>
#include <string>
#include <thread>

#include "cluster/mpi_session.h"
#include "runtime/report.h"

namespace kavenor {
namespace {

// How long close() waits for the compute ranks to say goodbye.
constexpr std::chrono::seconds kGoodbyeWait{5};
constexpr std::chrono::microseconds kIdleWait{100};

}  // namespace

Dispatcher::Dispatcher() {
  int size = 1;
  MPI_Comm_size(MPI_COMM_WORLD, &size);
  for (int rank = 1; rank < size; ++rank) {
    RankLink link;
    link.rank = rank;
    if (MPI_Recv(&link.workers, 1, MPI_INT32_T, rank, wire::kHello, MPI_COMM_WORLD,
                 MPI_STATUS_IGNORE) != MPI_SUCCESS) {
      reportLine("compute rank " + std::to_string(rank) + " did not report");
      link.state = State::kEnded;
      ended_ok_ = false;
    }
    links_.push_back(std::move(link));
  }
}

Dispatcher::~Dispatcher() { close(); }

std::int64_t Dispatcher::remoteWorkers() const {
  std::int64_t workers = 0;
  for (const RankLink& link : links_) workers += link.workers;
  return workers;
}

std::int64_t Dispatcher::capacity(std::int32_t atoms) const {
  std::int64_t isomers = 0;
  for (const RankLink& link : links_) {
    isomers += wire::kBatchesInFlight *
               static_cast<std::int64_t>(wire::batchIsomers(link.workers, atoms));
  }
  return isomers;
}

bool Dispatcher::start(IsomerFeed& feed, std::int32_t atoms) {
  if (started_ || closed_ || links_.empty()) return false;
  started_ = true;
  feed_ = &feed;
  atoms_ = atoms;
  std::size_t largest = 1;
  for (RankLink& link : links_) {
    link.batch = wire::batchIsomers(link.workers, atoms);
    largest = std::max(largest, link.batch);
  }
  claimed_.resize(largest);
  bound_ = AnswerBound(wire::kBatchesInFlight * wire::modelledBatchSeconds(atoms));
  // Without the thread the compute ranks never hear of the start, and
  // close() ends them.
  return thread_.start([this] { run(); });
}

bool Dispatcher::sayStart() {
  for (RankLink& link : links_) {
    if (link.state != State::kLive) continue;
    if (MPI_Send(&atoms_, 1, MPI_INT32_T, link.rank, wire::kStart, MPI_COMM_WORLD) !=
        MPI_SUCCESS) {
      return false;
    }
    link.waiting_since = Clock::now();
  }
  return true;
}

bool Dispatcher::close() {
  if (closed_) return ended_ok_;
  closed_ = true;
  stopping_.store(true);
  thread_.join();
  // The caller ends the job; the others are left serving.
  if (ranksLeftBehind()) return ended_ok_;
  if (!sayEnd() || !awaitGoodbyes() || !release()) {
    reportLine(kRanksDidNotEnd);
    ended_ok_ = false;
  }
  return ended_ok_;
}

bool Dispatcher::ranksLeftBehind() const {
  return std::any_of(links_.begin(), links_.end(),
                     [](const RankLink& link) { return link.state == State::kSilent; });
}

bool Dispatcher::sayEnd() {
  for (RankLink& link : links_) {
    if (link.state != State::kLive && link.state != State::kWithdrawn) continue;
    if (MPI_Send(nullptr, 0, MPI_BYTE, link.rank, wire::kEnd, MPI_COMM_WORLD) != MPI_SUCCESS) {
      return false;
    }
  }
  return true;
}

// Lets every rank that said goodbye begin MPI's end.
bool Dispatcher::release() {
  for (RankLink& link : links_) {
    if (link.state != State::kEnded) continue;
    if (MPI_Send(nullptr, 0, MPI_BYTE, link.rank, wire::kRelease, MPI_COMM_WORLD) !=
        MPI_SUCCESS) {
      return false;
    }
  }
  return true;
}

// Takes what the compute ranks still send, and drops it, until each that
// was told to end has said goodbye or the wait is over.
bool Dispatcher::awaitGoodbyes() {
  const auto deadline = Clock::now() + kGoodbyeWait;
  for (;;) {
    bool busy = false;
    if (!receiveAll(busy, false) || !reapSends()) return false;
    bool all = std::all_of(links_.begin(), links_.end(), [](const RankLink& l) {
      return l.state == State::kEnded || l.state == State::kSilent;
    });
    if (all) return true;
    if (Clock::now() > deadline) return false;
    if (!busy) std::this_thread::sleep_for(kIdleWait);
  }
}

}  // namespace kavenor
