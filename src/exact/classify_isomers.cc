#include "exact/classify_isomers.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "isomer_code/code_split.h"
#include "isomer_code/digest_groups.h"

namespace kavenor::exact {

namespace {

constexpr std::size_t kPlacesPerTake = 4096;

struct Sides {
  const InputFile* input[2];
  const FileDigests* digests[2];
  ClassTables classes;
};

// A class while the groups are confirmed: a worker reads the mark of a
// group's first member while another sets the classes of its group's
// later members.
std::atomic_ref<std::uint32_t> classAt(const Sides& sides, int side, std::uint32_t index) {
  return std::atomic_ref<std::uint32_t>(sides.classes[side][index]);
}

// The class of `member` of the digest order (kOtherSide: the other input).
std::atomic_ref<std::uint32_t> classOfMember(const Sides& sides, std::uint32_t member) {
  return classAt(sides, (member & kOtherSide) ? 1 : 0, member & ~kOtherSide);
}

// Splits the group that begins at `begin` of the digest order by its
// members' recomputed codes and sets each member's class: the position of
// the first member of its code (with kRunStart at the group's first
// position).
void confirmGroup(const DigestOrder& order, std::size_t begin, const Sides& sides,
                  IsomerScratch& scratch, BlockRereader (&rereaders)[2],
                  std::vector<std::int32_t>& neighbours,
                  std::vector<std::vector<std::uint32_t>>& codes, std::uint64_t& collisions) {
  const std::size_t end = runEnd(order, begin, [&sides](std::uint32_t member) {
    return classOfMember(sides, member).load(std::memory_order_relaxed);
  });
  codes.resize(end - begin);
  for (std::size_t k = begin; k < end; ++k) {
    const std::uint32_t member = order.members[k];
    const int side = (member & kOtherSide) ? 1 : 0;
    recomputeCode(*sides.input[side], *sides.digests[side], (member & ~kOtherSide) + 1, scratch,
                  rereaders[side], neighbours);
    codes[k - begin] = scratch.code;
  }
  const std::vector<std::size_t> firsts = firstOfEqualCodes(codes);
  bool collided = false;
  for (std::size_t k = begin; k < end; ++k) {
    const std::uint32_t member = order.members[k];
    classOfMember(sides, member)
        .store(static_cast<std::uint32_t>(begin + firsts[k - begin]) | (k == begin ? kRunStart : 0),
               std::memory_order_relaxed);
    collided = collided || firsts[k - begin] != 0;
  }
  if (collided) ++collisions;
}

// The position of the group whose first member isomer `index` of `side`
// is, plus 1, or 0 when it is none: a run start whose run goes on past its
// first position.
std::size_t groupAt(const DigestOrder& order, const Sides& sides, int side, std::uint32_t index) {
  const std::uint32_t cls = classAt(sides, side, index).load(std::memory_order_relaxed);
  if (cls == kNoClass || (cls & kRunStart) == 0) return 0;
  const std::size_t begin = cls & ~kRunStart;
  if (begin + 1 == order.members.size()) return 0;
  const std::uint32_t next_class =
      classOfMember(sides, order.members[begin + 1]).load(std::memory_order_relaxed);
  return next_class == kNoClass ? begin + 1 : 0;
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
  classes.order = orderByDigest(current, other, sides.classes, pool);
  classes.confirmed = classes.order.grouped;
  const std::size_t current_count = current.isomers.size();
  const std::size_t total = current_count + other.isomers.size();
  std::atomic<std::uint64_t> collisions{0};
  std::atomic<bool> failed{false};
  // The next places to look at for a group's first member: the groups are
  // confirmed in the order of their first members' places in the files, so
  // that a worker's blocks lie together there.
  std::atomic<std::size_t> next{0};
  std::vector<std::string> failures(pool.size());
  pool.run([&](unsigned t) {
    IsomerScratch scratch;
    BlockRereader rereaders[2];
    std::vector<std::int32_t> neighbours;
    std::vector<std::vector<std::uint32_t>> codes;
    std::uint64_t own = 0;
    try {
      for (std::size_t first; !failed && (first = next.fetch_add(kPlacesPerTake)) < total;) {
        for (std::size_t p = first; p < std::min(total, first + kPlacesPerTake); ++p) {
          const int side = p < current_count ? 0 : 1;
          const auto index = static_cast<std::uint32_t>(side == 0 ? p : p - current_count);
          if (const std::size_t begin = groupAt(classes.order, sides, side, index)) {
            confirmGroup(classes.order, begin - 1, sides, scratch, rereaders, neighbours, codes,
                         own);
          }
        }
      }
    } catch (const InputRefusal& refusal) {
      failures[t] = refusal.what();
      failed = true;
    }
    collisions += own;
  });
  for (const std::string& failure : failures) {
    if (!failure.empty()) throw InputRefusal(failure);
  }
  classes.digest_collisions = collisions;
  return classes;
}

}  // namespace kavenor::exact
