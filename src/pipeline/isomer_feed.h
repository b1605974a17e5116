// Flows outside this process (the compute ranks of a cluster job) that
// compute the Fingerprints of isomers which the compute branch reads, and
// the feed through which they take isomers. No MPI here: the compute branch
// sees only these interfaces, in every build.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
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
  // rank was lost and MPI reported it, or no one is left to compute them);
  // `reason` is one line of text. No finish() follows. The run must end with
  // a stop.
  virtual void fail(std::string_view reason) = 0;
};

// Flows outside this process that compute the isomers of a feed.
class OutsideFlows {
 public:
  virtual ~OutsideFlows() = default;
  // The most isomers that can be claimed and not yet finished at any time
  // while computing matrices of `atoms` atoms; 0 when there are no such
  // flows.
  virtual std::int64_t capacity(std::int32_t atoms) const = 0;
  // Starts taking isomers of `feed` (matrices of `atoms` atoms, 7 or more);
  // at most once. False when they cannot start (no thread to be had, or no
  // such flows): nothing is ever claimed, and the caller computes every
  // isomer itself.
  virtual bool start(IsomerFeed& feed, std::int32_t atoms) = 0;
  // Stops taking and delivering at once (what is still out is abandoned)
  // and ends the outside flows for good; true when they all ended.
  // Idempotent.
  virtual bool close() = 0;
};

}  // namespace kavenor
