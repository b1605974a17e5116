// The compute ranks of an MPI job as flows that compute Fingerprints for the
// pipeline on rank 0, and the whole life of a compute rank.
#pragma once

#include <cstdint>
#include <memory>

#include "pipeline/isomer_feed.h"

namespace kavenor {

class Dispatcher;

// On rank 0: the compute ranks 1 .. size - 1 of the job, as the flows
// outside this process that the compute branch hands isomers to. Sends claimed
// isomers in batches to the compute ranks as they ask for work (each
// rank's returned batch is its request for the next) and delivers their
// Fingerprints to the feed, with a bounded number of batches in flight per
// rank. One object per process; not for use from several threads.
class RemoteFlows : public OutsideFlows {
 public:
  // Learns how many workers each compute rank has; returns once every
  // compute rank has reported (at once in a job of one rank).
  RemoteFlows();
  // close(), then gone.
  ~RemoteFlows() override;
  RemoteFlows(const RemoteFlows&) = delete;
  RemoteFlows& operator=(const RemoteFlows&) = delete;

  // Compute ranks in the job (0 in a job of one rank).
  int computeRanks() const;
  // Workers of all compute ranks together.
  std::int64_t remoteWorkers() const;
  // The most isomers that can be claimed and not yet finished at any time
  // while computing matrices of `atoms` atoms: the pipeline's ring must
  // hold that many beyond what its own flows need.
  std::int64_t capacity(std::int32_t atoms) const override;
  // Starts the dispatcher thread on `feed` for matrices of `atoms` atoms
  // (7 or more); at most once, and not after close(). Does nothing when
  // there is no compute rank.
  void start(IsomerFeed& feed, std::int32_t atoms) override;
  // Stops the dispatcher at once (what is in flight is abandoned: call it
  // once every Fingerprint that will be written has been delivered, or on a
  // stop), tells every compute rank to end and waits, for a few seconds at
  // most, until each has done so. True when every compute rank ended (and
  // MPI may be finalised); false otherwise, after a report on standard
  // error. Idempotent.
  bool close() override;

 private:
  std::unique_ptr<Dispatcher> dispatcher_;
};

// On ranks 1 .. size - 1: receives batches, computes their Fingerprints on
// all usable cores and sends them back with their isomer numbers, until rank
// 0 says to end. Returns the exit status of the rank (0, or 1 after a broken
// message, reported on standard error).
int runComputeRank();

}  // namespace kavenor
