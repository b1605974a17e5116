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
// Set in the class of the member at the first position of each run of one
// digest: the runs are told from the classes, with no table of their own.
inline constexpr std::uint32_t kRunStart = 0x80000000u;
// The class of a later member of a group (a run of two or more), until the
// group is confirmed.
inline constexpr std::uint32_t kNoClass = 0xFFFFFFFFu;

// The members of both inputs (an isomer's index, kOtherSide set for the
// other input; fewer than 2^31 isomers in all) sorted by digest, then by
// member.
struct DigestOrder {
  std::unique_ptr<std::uint32_t[]> storage;
  std::span<const std::uint32_t> members;
  std::uint64_t grouped = 0;  // members in runs of two or more
};

// The class of both inputs' isomers as orderByDigest and the confirmation
// of the groups set them: classes[0] for the current input, classes[1] for
// the other, indexed by isomer from 0.
using ClassTables = std::uint32_t* const[2];

// A class without its mark: the position of the first member of its code.
inline std::uint32_t classValue(std::uint32_t marked) { return marked & ~kRunStart; }

// The end of the run of `order` that begins at position `k`, told from the
// classes with their marks that `marked(member)` gives, before or after the
// confirmation of the groups: a later member's class is kNoClass before
// and has no kRunStart after.
template <typename MarkedClass>
std::size_t runEnd(const DigestOrder& order, std::size_t k, const MarkedClass& marked) {
  std::size_t end = k + 1;
  for (; end < order.members.size(); ++end) {
    const std::uint32_t cls = marked(order.members[end]);
    if (cls != kNoClass && (cls & kRunStart) != 0) break;
  }
  return end;
}

// Sorts the members of `current` and `other` by digest on the workers of
// `pool` and sets the class of each (any values before): the member at a
// run's first position - an isomer alone in its digest, or the first
// member of a group in place order (the current input's isomers first,
// each input in file order) - gets that position with kRunStart; a
// group's later members kNoClass. A group is a run whose second position
// holds kNoClass. Deterministic: the result does not depend on the number
// of workers.
DigestOrder orderByDigest(const FileDigests& current, const FileDigests& other,
                          const ClassTables& classes, WorkerPool& pool);

}  // namespace kavenor::exact
