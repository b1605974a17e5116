// The compute ranks of an MPI job as flows that compute Fingerprints for the
// pipeline on rank 0, and the whole life of a compute rank.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace kavenor {

// An isomer handed out for computing: its number and the storage indices
// (column by column, from 0) of its matrix's 1.0 entries.
struct ClaimedIsomer {
  std::int64_t number = 0;
  std::span<const std::uint32_t> ones;
};

// What claim() found: how many isomers it claimed, and whether the feed is
// closed (nothing more will ever be claimed: the run is over or stopping).
struct FeedClaim {
  std::size_t count = 0;
  bool closed = false;
};

// What the pipeline on rank 0 offers the remote flows. Thread-safe; called
// from one dispatcher thread.
class IsomerFeed {
 public:
  virtual ~IsomerFeed() = default;
  // Waits at most `patience` for an isomer that is ready to compute (or the
  // closing of the feed), then claims up to out.size() of them in order of
  // reading. The ones of a claimed isomer stay valid until finish() of that
  // isomer. It must not wait for the Fingerprints of isomers that are out
  // at the remote flows: the dispatcher delivers them between claims.
  virtual FeedClaim claim(std::span<ClaimedIsomer> out,
                          std::chrono::microseconds patience) = 0;
  // Hands back the Fingerprint of a claimed isomer, bit for bit as the
  // compute rank computed it.
  virtual void finish(std::int64_t number, double fingerprint) = 0;
  // The remote flows cannot deliver the isomers they still hold (a compute
  // rank was lost and MPI reported it); `reason` is one line of text. No
  // finish() follows. The run must end with a stop.
  virtual void fail(std::string_view reason) = 0;
};

class Dispatcher;

// On rank 0: the compute ranks 1 .. size - 1 of the job. Sends claimed
// isomers in batches to the compute ranks as they ask for work (each
// rank's returned batch is its request for the next) and delivers their
// Fingerprints to the feed, with a bounded number of batches in flight per
// rank. One object per process; not for use from several threads.
class RemoteFlows {
 public:
  // Learns how many workers each compute rank has; returns once every
  // compute rank has reported (at once in a job of one rank).
  RemoteFlows();
  // close(), then gone.
  ~RemoteFlows();
  RemoteFlows(const RemoteFlows&) = delete;
  RemoteFlows& operator=(const RemoteFlows&) = delete;

  // Compute ranks in the job (0 in a job of one rank).
  int computeRanks() const;
  // Workers of all compute ranks together.
  std::int64_t remoteWorkers() const;
  // The most isomers that can be claimed and not yet finished at any time
  // while computing matrices of `atoms` atoms: the pipeline's ring must
  // hold that many beyond what its own flows need.
  std::int64_t capacity(std::int32_t atoms) const;
  // Starts the dispatcher thread on `feed` for matrices of `atoms` atoms
  // (7 or more); at most once, and not after close(). Does nothing when
  // there is no compute rank.
  void start(IsomerFeed& feed, std::int32_t atoms);
  // Stops the dispatcher at once (what is in flight is abandoned: call it
  // once every Fingerprint that will be written has been delivered, or on a
  // stop), tells every compute rank to end and waits, for a few seconds at
  // most, until each has done so. True when every compute rank ended (and
  // MPI may be finalised); false otherwise, after a report on standard
  // error. Idempotent.
  bool close();

 private:
  std::unique_ptr<Dispatcher> dispatcher_;
};

// On ranks 1 .. size - 1: receives batches, computes their Fingerprints on
// all usable cores and sends them back with their isomer numbers, until rank
// 0 says to end. Returns the exit status of the rank (0, or 1 after a broken
// message, reported on standard error).
int runComputeRank();

}  // namespace kavenor
