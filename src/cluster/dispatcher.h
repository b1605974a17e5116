// Rank 0's side of the transport: the compute ranks of an MPI job as flows
// outside this process, and the thread that keeps them busy.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <list>
#include <optional>
#include <string_view>
#include <vector>

#include <mpi.h>

#include "cluster/answer_bound.h"
#include "cluster/wire.h"
#include "pipeline/isomer_feed.h"
#include "runtime/worker_thread.h"
#include "spectra/fingerprint_scratch.h"

namespace kavenor {

// On rank 0: the compute ranks 1 .. size - 1 of the job, as the flows
// outside this process that the compute branch hands isomers to. Sends
// claimed isomers in batches to the compute ranks as they ask for work (each
// rank's returned batch is its request for the next) and delivers their
// Fingerprints to the feed, with a bounded number of batches in flight per
// rank. Every isomer is delivered once:
// - A rank that withdraws (it could start no worker or had no memory) or
//   holds batches without an answer for longer than AnswerBound allows has
//   its batches given to the other ranks; an answer that comes later is
//   dropped. With no rank left, the dispatcher's thread computes them and
//   the isomers it goes on claiming itself; when it has no memory for that,
//   the feed fails (the lost-rank stop).
// - MPI reporting an error fails the feed.
// One object per process; not for use from several threads (the
// dispatcher's own thread aside).
class Dispatcher : public OutsideFlows {
 public:
  // Learns how many workers each compute rank has; returns once every
  // compute rank has reported (at once in a job of one rank).
  Dispatcher();
  // close(), then gone.
  ~Dispatcher() override;
  Dispatcher(const Dispatcher&) = delete;
  Dispatcher& operator=(const Dispatcher&) = delete;

  // Compute ranks in the job (0 in a job of one rank).
  int computeRanks() const { return static_cast<int>(links_.size()); }
  // Workers of all compute ranks together, as they reported at start.
  std::int64_t remoteWorkers() const;
  // The most isomers that can be claimed and not yet finished at any time
  // while computing matrices of `atoms` atoms: the pipeline's ring must
  // hold that many beyond what its own flows need.
  std::int64_t capacity(std::int32_t atoms) const override;
  // Starts the dispatcher thread on `feed` for matrices of `atoms` atoms
  // (7 or more), which tells the compute ranks to start; at most once, and
  // not after close(). False, with nothing claimed ever, when there is no
  // compute rank or the thread cannot be had.
  bool start(IsomerFeed& feed, std::int32_t atoms) override;
  // Stops the dispatcher at once (what is in flight is abandoned: call it
  // once every Fingerprint that will be written has been delivered, or on a
  // stop), tells every compute rank that is not given up to end and waits,
  // for a few seconds at most, until each has done so. With a rank given up
  // on (see ranksLeftBehind()) it tells none: the caller ends the job, and
  // no rank is then in MPI's end (Open MPI 4.1's mpirun was seen to hang or
  // crash ending a job with a rank there). True when each compute rank
  // ended or was given up with its batches computed elsewhere; false
  // otherwise, after a report on standard error. Idempotent.
  bool close() override;
  // After close(): a compute rank was given up on and may never end by
  // itself (MPI_Finalize would wait for it): the job must be ended with
  // MPI_Abort.
  bool ranksLeftBehind() const;

 private:
  using Clock = std::chrono::steady_clock;
  // An encoded batch that MPI may still be sending.
  struct Outgoing {
    std::vector<std::uint32_t> words;
    MPI_Request request = MPI_REQUEST_NULL;
  };
  // A batch at a compute rank, not yet answered.
  struct Held {
    std::vector<ClaimedIsomer> isomers;
    Clock::time_point sent;
  };
  enum class State { kLive, kWithdrawn, kSilent, kEnded };
  // One compute rank as rank 0 sees it.
  struct RankLink {
    int rank = 0;
    std::int32_t workers = 0;
    std::size_t batch = 0;  // isomers per batch
    State state = State::kLive;
    std::list<Held> held;
    Clock::time_point waiting_since;  // last answer, or the send to an idle rank
    std::list<Outgoing> sending;
  };

  void run();
  bool dispatch();
  bool sayStart();
  void fail(std::string_view reason);
  bool failed(std::string_view reason);  // fail(), then false
  // Takes every message waiting at rank 0; false when MPI fails. `busy` is
  // set when there was one.
  bool receiveAll(bool& busy, bool deliver);
  void takeResults(RankLink& link);
  bool reapSends();
  void giveUp(RankLink& link, State state);
  void giveUpSilentLinks();
  RankLink* readiestLink();
  bool anyLive() const;
  bool sendBatch(RankLink& link, std::span<const ClaimedIsomer> isomers);
  bool computeHere(std::span<const ClaimedIsomer> isomers);
  bool inFlight() const;
  bool sayEnd();
  bool awaitGoodbyes();
  bool release();

  std::vector<RankLink> links_;
  IsomerFeed* feed_ = nullptr;
  std::int32_t atoms_ = 0;
  std::vector<ClaimedIsomer> claimed_;
  std::vector<wire::Outcome> received_;
  std::deque<std::vector<ClaimedIsomer>> redo_;  // batches of given-up ranks
  AnswerBound bound_;
  std::optional<FingerprintScratch> local_;  // for computing here
  WorkerThread thread_;
  std::atomic<bool> stopping_{false};
  bool feed_closed_ = false;  // the dispatcher's thread alone
  bool started_ = false;
  bool closed_ = false;
  bool ended_ok_ = true;
};

}  // namespace kavenor
