#include "cluster/dispatcher.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "runtime/keyboard_interrupts.h"
#include "runtime/report.h"

namespace kavenor {
namespace {

// How long a claim waits for the feed before the dispatcher looks at its
// messages again, and how long the dispatcher sleeps when it has nothing to
// do: short beside a batch of about ten milliseconds.
constexpr std::chrono::microseconds kClaimPatience{1000};
constexpr std::chrono::microseconds kIdleWait{100};
// How long close() waits for the compute ranks to say goodbye.
constexpr std::chrono::seconds kGoodbyeWait{5};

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
      link.ended = true;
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

void Dispatcher::start(IsomerFeed& feed, std::int32_t atoms) {
  if (started_ || closed_ || links_.empty()) return;
  started_ = true;
  feed_ = &feed;
  atoms_ = atoms;
  std::size_t largest = 0;
  for (RankLink& link : links_) {
    link.batch = wire::batchIsomers(link.workers, atoms);
    link.free_batches = wire::kBatchesInFlight;
    largest = std::max(largest, link.batch);
    if (MPI_Send(&atoms_, 1, MPI_INT32_T, link.rank, wire::kStart, MPI_COMM_WORLD) !=
        MPI_SUCCESS) {
      fail("MPI failed to start compute rank " + std::to_string(link.rank));
      return;
    }
  }
  claimed_.resize(largest);
  thread_ = std::thread([this] { run(); });
}

void Dispatcher::fail(std::string_view reason) {
  ended_ok_ = false;
  if (feed_ != nullptr) feed_->fail(reason);
}

void Dispatcher::run() {
  blockKeyboardInterrupts();
  bool feed_closed = false;
  while (!stopping_.load()) {
    bool busy = false;
    if (!receiveAll(busy, true)) return fail("MPI failed while receiving Fingerprints");
    if (!reapSends()) return fail("MPI failed while sending isomers");
    RankLink* link = feed_closed ? nullptr : readiestLink();
    if (link != nullptr) {
      FeedClaim claim = feed_->claim(std::span(claimed_.data(), link->batch), kClaimPatience);
      feed_closed = claim.closed;
      if (claim.count > 0 && !sendBatch(*link, claim.count)) {
        return fail("MPI failed to send a batch to compute rank " + std::to_string(link->rank));
      }
    } else if (feed_closed && !inFlight()) {
      return;
    } else if (!busy) {
      std::this_thread::sleep_for(kIdleWait);
    }
  }
}

bool Dispatcher::receiveAll(bool& busy, bool deliver) {
  for (;;) {
    int flag = 0;
    MPI_Status status;
    if (MPI_Iprobe(MPI_ANY_SOURCE, MPI_ANY_TAG, MPI_COMM_WORLD, &flag, &status) != MPI_SUCCESS) {
      return false;
    }
    if (!flag) return true;
    busy = true;
    int bytes = 0;
    MPI_Get_count(&status, MPI_BYTE, &bytes);
    received_.resize(static_cast<std::size_t>(bytes) / sizeof(wire::Outcome));
    if (MPI_Recv(received_.data(), bytes, MPI_BYTE, status.MPI_SOURCE, status.MPI_TAG,
                 MPI_COMM_WORLD, MPI_STATUS_IGNORE) != MPI_SUCCESS) {
      return false;
    }
    RankLink& link = links_[static_cast<std::size_t>(status.MPI_SOURCE - 1)];
    if (status.MPI_TAG == wire::kBye) link.ended = true;
    if (status.MPI_TAG != wire::kResults) continue;
    ++link.free_batches;
    if (!deliver) continue;
    for (const wire::Outcome& outcome : received_) feed_->finish(outcome.number, outcome.fingerprint);
  }
}

bool Dispatcher::reapSends() {
  for (RankLink& link : links_) {
    for (auto it = link.sending.begin(); it != link.sending.end();) {
      int done = 0;
      if (MPI_Test(&it->request, &done, MPI_STATUS_IGNORE) != MPI_SUCCESS) return false;
      it = done ? link.sending.erase(it) : std::next(it);
    }
  }
  return true;
}

// The rank with the most free batches, the lowest among equals.
Dispatcher::RankLink* Dispatcher::readiestLink() {
  RankLink* readiest = nullptr;
  for (RankLink& link : links_) {
    if (link.free_batches > 0 && (readiest == nullptr || link.free_batches > readiest->free_batches)) {
      readiest = &link;
    }
  }
  return readiest;
}

bool Dispatcher::sendBatch(RankLink& link, std::size_t count) {
  Outgoing& out = link.sending.emplace_back();
  wire::encodeBatch(std::span<const ClaimedIsomer>(claimed_.data(), count), out.words);
  --link.free_batches;
  return MPI_Isend(out.words.data(), static_cast<int>(out.words.size()), MPI_UINT32_T, link.rank,
                   wire::kBatch, MPI_COMM_WORLD, &out.request) == MPI_SUCCESS;
}

bool Dispatcher::inFlight() const {
  return std::any_of(links_.begin(), links_.end(), [](const RankLink& link) {
    return link.free_batches < wire::kBatchesInFlight;
  });
}

bool Dispatcher::close() {
  if (closed_) return ended_ok_;
  closed_ = true;
  stopping_.store(true);
  if (thread_.joinable()) thread_.join();
  if (!sayEnd() || !awaitGoodbyes()) {
    reportLine("the compute ranks did not end");
    ended_ok_ = false;
  }
  return ended_ok_;
}

bool Dispatcher::sayEnd() {
  for (RankLink& link : links_) {
    if (link.ended) continue;
    if (MPI_Send(nullptr, 0, MPI_BYTE, link.rank, wire::kEnd, MPI_COMM_WORLD) != MPI_SUCCESS) {
      return false;
    }
  }
  return true;
}

// Takes what the compute ranks still send, and drops it, until each has
// said goodbye or the wait is over.
bool Dispatcher::awaitGoodbyes() {
  const auto deadline = std::chrono::steady_clock::now() + kGoodbyeWait;
  for (;;) {
    bool busy = false;
    if (!receiveAll(busy, false) || !reapSends()) return false;
    bool all = std::all_of(links_.begin(), links_.end(), [](const RankLink& l) { return l.ended; });
    if (all) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (!busy) std::this_thread::sleep_for(kIdleWait);
  }
}

}  // namespace kavenor
