#include "exact/classify_isomers.h"

#include <algorithm>
#include <atomic>
#include <span>
#include <string>

#include "isomer_code/code_split.h"
#include "isomer_code/digest_groups.h"

namespace kavenor::exact {

namespace {

constexpr std::size_t kGroupsPerTake = 64;

// The end of the run of keys of one digest that begins at `begin`.
std::size_t runEnd(std::span<const DigestKey> keys, std::size_t begin) {
  std::size_t end = begin + 1;
  while (end < keys.size() && keys[end].digest() == keys[begin].digest()) ++end;
  return end;
}

struct Sides {
  const InputFile* input[2];
  const FileDigests* digests[2];
  std::uint32_t* const classes[2];
};

// Splits the group keys[begin, end) by the members' recomputed codes and
// sets each member's class: the position of the first key of its code.
void confirmGroup(std::span<const DigestKey> keys, std::size_t begin, std::size_t end,
                  const Sides& sides, IsomerScratch& scratch, BlockRereader (&rereaders)[2],
                  std::vector<std::int32_t>& neighbours,
                  std::vector<std::vector<std::uint32_t>>& codes, std::uint64_t& collisions) {
  codes.resize(end - begin);
  for (std::size_t k = begin; k < end; ++k) {
    const int side = (keys[k].member & kOtherSide) ? 1 : 0;
    const std::uint32_t index = keys[k].member & ~kOtherSide;
    recomputeCode(*sides.input[side], *sides.digests[side], index + 1, scratch, rereaders[side],
                  neighbours);
    codes[k - begin] = scratch.code;
  }
  const std::vector<std::size_t> firsts = firstOfEqualCodes(codes);
  bool collided = false;
  for (std::size_t k = begin; k < end; ++k) {
    const int side = (keys[k].member & kOtherSide) ? 1 : 0;
    sides.classes[side][keys[k].member & ~kOtherSide] =
        static_cast<std::uint32_t>(begin + firsts[k - begin]);
    collided = collided || firsts[k - begin] != 0;
  }
  if (collided) ++collisions;
}

}  // namespace

ExactClasses classifyIsomers(const InputFile& current_input, const FileDigests& current,
                             const InputFile& other_input, const FileDigests& other,
                             WorkerPool& pool) {
  ExactClasses classes;
  classes.current.resize(current.isomers.size());
  classes.other.resize(other.isomers.size());
  const Sides sides{{&current_input, &other_input},
                    {&current, &other},
                    {classes.current.data(), classes.other.data()}};
  const DigestGroups grouping = groupByDigest(current, other, sides.classes, pool);
  const std::span<const DigestKey> keys = grouping.keys;
  const auto& groups = grouping.groups;
  classes.confirmed = grouping.grouped;
  std::atomic<std::uint64_t> collisions{0};
  std::atomic<bool> failed{false};
  std::atomic<std::size_t> next{0};  // the next run of kGroupsPerTake groups to confirm
  std::vector<std::string> failures(pool.size());
  {
    pool.run([&](unsigned t) {
      IsomerScratch scratch;
      BlockRereader rereaders[2];
      std::vector<std::int32_t> neighbours;
      std::vector<std::vector<std::uint32_t>> codes;
      std::uint64_t own = 0;
      try {
        for (std::size_t first;
             !failed && (first = next.fetch_add(kGroupsPerTake)) < groups.size();) {
          const std::size_t end = std::min(groups.size(), first + kGroupsPerTake);
          for (std::size_t g = first; g < end; ++g) {
            confirmGroup(keys, groups[g], runEnd(keys, groups[g]), sides, scratch, rereaders,
                         neighbours, codes, own);
          }
        }
      } catch (const InputRefusal& refusal) {
        failures[t] = refusal.what();
        failed = true;
      }
      collisions += own;
    });
  }
  for (const std::string& failure : failures) {
    if (!failure.empty()) throw InputRefusal(failure);
  }
  classes.digest_collisions = collisions;
  return classes;
}

}  // namespace kavenor::exact
