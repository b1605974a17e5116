// The isomers of both inputs ordered by digest on all workers: the first
// step of the exact classes (exact_classes.h), in 4 bytes per isomer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "isomer_code/isomer_entry.h"
#include "runtime/worker_pool.h"

namespace kavenor::exact {

// Set in a member for an isomer of the other input.
inline constexpr std::uint32_t kOtherSide = 0x80000000u;
// Set in the class of a group's first member (in place order) until the
// group is confirmed; the rest of the value is where its run begins.
inline constexpr std::uint32_t kGroupMark = 0x80000000u;
// The class of a later member of a group, until the group is confirmed.
inline constexpr std::uint32_t kNoClass = 0xFFFFFFFFu;

// The members of both inputs (an isomer's index, kOtherSide set for the
// other input; fewer than 2^31 isomers in all) sorted by digest, then by
// member, with a mark where each run of one digest begins.
struct DigestOrder {
  std::unique_ptr<std::uint32_t[]> storage;
  std::span<const std::uint32_t> members;
  std::vector<std::uint64_t> run_starts;  // bit k: a run begins at members[k]
  std::uint64_t grouped = 0;              // members in runs of two or more

  bool runStartsAt(std::size_t k) const { return (run_starts[k >> 6] >> (k & 63)) & 1; }
  // The end of the run that holds position `k`.
  std::size_t runEnd(std::size_t k) const;
};

// Sorts the members of `current` and `other` by digest on the workers of
// `pool` and sets the class of each (classes[0] for the current input,
// classes[1] for the other, indexed by isomer from 0, any values before):
// an isomer alone in its digest gets its position; the first member (in
// place order: the current input's isomers first, each input in file
// order) of a run of two or more gets the run's first position with
// kGroupMark; the run's later members kNoClass. Deterministic: the result
// does not depend on the number of workers.
DigestOrder orderByDigest(const FileDigests& current, const FileDigests& other,
                          std::uint32_t* const (&classes)[2], WorkerPool& pool);

}  // namespace kavenor::exact
