// The messages between rank 0 and the compute ranks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pipeline/isomer_feed.h"

namespace kavenor::wire {

// Message tags. A compute rank sends kHello (its worker count, one int32) as
// soon as it starts; rank 0 answers kStart (the atom count, one int32) when a
// compute branch begins, then kBatch messages; the rank returns each batch as
// one kResults message, which is also its request for the next; kEnd (empty)
// ends the rank, which answers kBye (empty) and sends nothing more; it begins
// MPI's end when kRelease (empty) follows, which rank 0 sends once every rank
// has said goodbye (a job that rank 0 ends instead has then no rank in MPI's
// end). A rank that starts fewer workers than it greeted with sends kWorkers
// (the count started, one int32) before any results, and rank 0 sizes its later
// batches for them. A rank that can compute nothing after the start (no worker
// thread or no memory to be had) sends kWithdraw (empty) instead of any further
// results: rank 0 gives its batches to others and sends it nothing but kEnd;
// batches already on their way are dropped by the rank.
enum Tag : int {
  kHello = 1,
  kStart = 2,
  kBatch = 3,
  kResults = 4,
  kEnd = 5,
  kBye = 6,
  kWithdraw = 7,
  kWorkers = 8,
  kRelease = 9
};

// Batches a compute rank may hold at once (given, computing, or computed
// and not yet sent back).
inline constexpr int kBatchesInFlight = 3;

// Isomers in one batch for a rank of `workers` workers on matrices of
// `atoms` atoms: about ten milliseconds of that rank's time, so that the
// cost of a message is small beside it, and at least two per worker.
std::size_t batchIsomers(int workers, std::int32_t atoms);

// Seconds that one batch of batchIsomers() takes a rank by the cost model
// (the measured time takes over once batches come back).
double modelledBatchSeconds(std::int32_t atoms);

// A batch as 32-bit words: the isomer count, then per isomer the low and
// high halves of its number, the count of its ones, and its ones.
void encodeBatch(std::span<const ClaimedIsomer> isomers, std::vector<std::uint32_t>& words);

// The isomers of an encoded batch, their ones pointing into `words`; false
// (and `isomers` unspecified) when the words are not a whole batch or an
// index lies outside a matrix of `entries` entries.
bool decodeBatch(std::span<const std::uint32_t> words, std::uint64_t entries,
                 std::vector<ClaimedIsomer>& isomers);

// One computed isomer, as kResults carries it (raw bytes: every rank runs
// the same binary on the same architecture).
struct Outcome {
  std::int64_t number;
  double fingerprint;
};

}  // namespace kavenor::wire
