// The loop of rank 0's dispatcher thread: isomers out to the compute ranks
// in batches, Fingerprints back to the feed, and the batches of ranks given
// up on to the others or to this thread.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <thread>

#include "cluster/dispatcher.h"
#include "records/run_stop.h"
#include "runtime/keyboard_interrupts.h"
#include "runtime/report.h"

namespace kavenor {
namespace {

// How long a claim waits for the feed before the dispatcher looks at its
// messages again, and how long the dispatcher sleeps when it has nothing to
// do: short beside a batch of about ten milliseconds.
constexpr std::chrono::microseconds kClaimPatience{1000};
constexpr std::chrono::microseconds kIdleWait{100};

double secondsSince(std::chrono::steady_clock::time_point then) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - then).count();
}

}  // namespace

void Dispatcher::run() {
  blockKeyboardInterrupts();
  try {
    if (!sayStart()) return fail("MPI failed to start the compute ranks");
    while (!stopping_.load() && dispatch()) {
    }
  } catch (const std::bad_alloc&) {
    fail("rank 0 had no memory for the messages of the compute ranks");
  } catch (const RunStop& stop) {
    fail(stop.what());
  }
}

void Dispatcher::fail(std::string_view reason) {
  ended_ok_ = false;
  if (feed_ != nullptr) feed_->fail(reason);
}

bool Dispatcher::failed(std::string_view reason) {
  fail(reason);
  return false;
}

// One round: the messages that came, the batches of ranks given up on, then
// new isomers. False when the thread is done: every claimed isomer was
// delivered and the feed is closed, or the feed was failed.
bool Dispatcher::dispatch() {
  bool busy = false;
  if (!receiveAll(busy, true)) return failed("MPI failed while receiving Fingerprints");
  if (!reapSends()) return failed("MPI failed while sending isomers");
  giveUpSilentLinks();
  RankLink* link = readiestLink();
  const bool here = !anyLive();
  std::vector<ClaimedIsomer> again;
  std::span<const ClaimedIsomer> isomers;
  if (!redo_.empty() && (link != nullptr || here)) {
    again = std::move(redo_.front());
    redo_.pop_front();
    isomers = again;
  } else if (redo_.empty() && !feed_closed_ && (link != nullptr || here)) {
    const std::size_t most = link != nullptr ? link->batch : 1;
    FeedClaim claim = feed_->claim(std::span(claimed_.data(), most), kClaimPatience);
    feed_closed_ = claim.closed;
    isomers = std::span<const ClaimedIsomer>(claimed_.data(), claim.count);
  } else if (feed_closed_ && !inFlight()) {
    return false;
  }
  if (isomers.empty()) {
    if (!busy) std::this_thread::sleep_for(kIdleWait);
    return true;
  }
  if (link == nullptr) return computeHere(isomers);
  if (sendBatch(*link, isomers)) return true;
  return failed("MPI failed to send a batch to compute rank " + std::to_string(link->rank));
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
    received_.resize((static_cast<std::size_t>(bytes) + sizeof(wire::Outcome) - 1) /
                     sizeof(wire::Outcome));
    if (MPI_Recv(received_.data(), bytes, MPI_BYTE, status.MPI_SOURCE, status.MPI_TAG,
                 MPI_COMM_WORLD, MPI_STATUS_IGNORE) != MPI_SUCCESS) {
      return false;
    }
    RankLink& link = links_[static_cast<std::size_t>(status.MPI_SOURCE - 1)];
    if (status.MPI_TAG == wire::kWorkers && bytes == sizeof(std::int32_t)) {
      std::int32_t workers = 0;
      std::memcpy(&workers, received_.data(), sizeof workers);
      link.batch = std::min(link.batch, wire::batchIsomers(workers, atoms_));
    }
    received_.resize(static_cast<std::size_t>(bytes) / sizeof(wire::Outcome));
    if (status.MPI_TAG == wire::kBye) link.state = State::kEnded;
    if (status.MPI_TAG == wire::kWithdraw && link.state == State::kLive) {
      giveUp(link, State::kWithdrawn);
    }
    if (status.MPI_TAG == wire::kResults && deliver) takeResults(link);
  }
}

// The answer to one held batch; an answer of a rank given up on, or one
// that matches no held batch, is dropped.
void Dispatcher::takeResults(RankLink& link) {
  if (link.state != State::kLive || received_.empty()) return;
  auto held = std::find_if(link.held.begin(), link.held.end(), [this](const Held& h) {
    return h.isomers.front().number == received_.front().number;
  });
  if (held == link.held.end() || held->isomers.size() != received_.size()) return;
  bound_.measured(secondsSince(held->sent));
  for (const wire::Outcome& outcome : received_) feed_->finish(outcome.number, outcome.fingerprint);
  link.held.erase(held);
  link.waiting_since = Clock::now();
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

void Dispatcher::giveUp(RankLink& link, State state) {
  link.state = state;
  for (Held& held : link.held) redo_.push_back(std::move(held.isomers));
  link.held.clear();
}

void Dispatcher::giveUpSilentLinks() {
  const Clock::duration bound = bound_.bound();
  for (RankLink& link : links_) {
    if (link.state != State::kLive || link.held.empty()) continue;
    if (Clock::now() - link.waiting_since <= bound) continue;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", std::chrono::duration<double>(bound).count());
    reportLine("compute rank " + std::to_string(link.rank) + " gave no answer for " + seconds +
           " s; its isomers are computed elsewhere");
    giveUp(link, State::kSilent);
  }
}

// The live rank with the fewest batches held among those that may take
// one more, the lowest among equals.
Dispatcher::RankLink* Dispatcher::readiestLink() {
  RankLink* readiest = nullptr;
  for (RankLink& link : links_) {
    if (link.state != State::kLive || link.held.size() >= static_cast<std::size_t>(wire::kBatchesInFlight)) continue;
    if (readiest == nullptr || link.held.size() < readiest->held.size()) readiest = &link;
  }
  return readiest;
}

bool Dispatcher::anyLive() const {
  return std::any_of(links_.begin(), links_.end(),
                     [](const RankLink& link) { return link.state == State::kLive; });
}

bool Dispatcher::sendBatch(RankLink& link, std::span<const ClaimedIsomer> isomers) {
  Outgoing& out = link.sending.emplace_back();
  wire::encodeBatch(isomers, out.words);
  const Clock::time_point now = Clock::now();
  if (link.held.empty()) link.waiting_since = now;
  link.held.push_back({std::vector<ClaimedIsomer>(isomers.begin(), isomers.end()), now});
  return MPI_Isend(out.words.data(), static_cast<int>(out.words.size()), MPI_UINT32_T, link.rank,
                   wire::kBatch, MPI_COMM_WORLD, &out.request) == MPI_SUCCESS;
}

// With no compute rank left, this thread computes; without the memory for
// that the feed fails.
bool Dispatcher::computeHere(std::span<const ClaimedIsomer> isomers) {
  if (!local_) {
    try {
      local_.emplace(atoms_);
    } catch (const RunStop& stop) {
      if (stop.code() != StopCode::kOutOfMemory) throw;
    } catch (const std::bad_alloc&) {
    }
  }
  if (!local_) return failed("no compute rank is left and rank 0 has no memory for their isomers");
  for (const ClaimedIsomer& isomer : isomers) {
    feed_->finish(isomer.number, local_->fingerprintOf(isomer.ones));
  }
  return true;
}

bool Dispatcher::inFlight() const {
  return !redo_.empty() || std::any_of(links_.begin(), links_.end(), [](const RankLink& link) {
           return link.state == State::kLive && !link.held.empty();
         });
}

}  // namespace kavenor
