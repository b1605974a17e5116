// The isomers of both inputs grouped by digest on all workers: the first
// step of the exact classes (exact_classes.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "isomer_code/isomer_entry.h"
#include "runtime/worker_pool.h"

namespace kavenor::exact {

// Set in a key's member for an isomer of the other input.
inline constexpr std::uint32_t kOtherSide = 0x80000000u;

// Trivial, so that the keys are not zero-filled before they are dealt.
struct DigestKey {
  std::uint64_t high;
  std::uint64_t low;
  std::uint32_t member;  // the isomer's index, kOtherSide set for the other input

  CodeDigest digest() const { return {high, low}; }
};

struct DigestGroups {
  // The keys of both inputs (fewer than 2^31 isomers each) sorted by
  // digest, then member.
  std::unique_ptr<DigestKey[]> key_storage;
  std::span<const DigestKey> keys;
  // The first key of each run of two or more keys of one digest, in the
  // order of its first member's place in the files (the current input's
  // isomers first, each input in file order), so that a worker's groups
  // lie together in the files; the run goes on while the digest does.
  std::vector<std::uint32_t> groups;
  std::uint64_t grouped = 0;  // keys in the groups
};

// Sorts and groups the keys of `current` and `other` on the workers of
// `pool`, and sets the class of every isomer alone in its digest
// (classes[0] for the current input, classes[1] for the other, indexed by
// isomer from 0) to its key's position. Deterministic: the result does not
// depend on the number of workers.
DigestGroups groupByDigest(const FileDigests& current, const FileDigests& other,
                           std::uint32_t* const (&classes)[2], WorkerPool& pool);

}  // namespace kavenor::exact
