#include "exact/exact_classes.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <string>

namespace kavenor::exact {

namespace {

constexpr std::uint32_t kOtherSide = 0x80000000u;
constexpr std::size_t kGroupsPerTake = 64;

struct Key {
  CodeDigest digest;
  std::uint32_t member = 0;  // the isomer's index, kOtherSide set for the other input
};

struct Sides {
  const InputFile* input[2];
  const FileDigests* digests[2];
  std::uint32_t* classes[2];
};

// Splits the group keys[begin, end) by the members' recomputed codes and
// sets each member's class: the position of the first key of its code.
void confirmGroup(const std::vector<Key>& keys, std::size_t begin, std::size_t end,
                  const Sides& sides, IsomerScratch& scratch, BlockRereader (&rereaders)[2],
                  std::vector<std::int32_t>& neighbours,
                  std::vector<std::vector<std::uint32_t>>& codes, std::uint64_t& collisions) {
  std::vector<std::size_t> firsts;  // the key of each different code met so far
  codes.resize(end - begin);
  for (std::size_t k = begin; k < end; ++k) {
    const int side = (keys[k].member & kOtherSide) ? 1 : 0;
    const std::uint32_t index = keys[k].member & ~kOtherSide;
    recomputeCode(*sides.input[side], *sides.digests[side], index + 1, scratch, rereaders[side],
                  neighbours);
    codes[k - begin] = scratch.code;
    std::size_t first = k;
    for (std::size_t f : firsts) {
      if (codes[f - begin] == codes[k - begin]) {
        first = f;
        break;
      }
    }
    if (first == k) firsts.push_back(k);
    sides.classes[side][index] = static_cast<std::uint32_t>(first);
  }
  if (firsts.size() > 1) ++collisions;
}

bool keyBefore(const Key& a, const Key& b) {
  return a.digest != b.digest ? a.digest < b.digest : a.member < b.member;
}

// The keys of both inputs sorted by digest, then member: dealt straight
// from the digests into buckets by their top bits (the digests are spread
// evenly), each bucket then sorted; no second array of keys.
std::vector<Key> sortedKeys(const FileDigests& current, const FileDigests& other) {
  const std::size_t total = current.isomers.size() + other.isomers.size();
  const int bits = std::clamp(static_cast<int>(std::bit_width(total / 4)), 1, 24);
  const std::size_t buckets = std::size_t{1} << bits;
  const auto bucketOf = [&](const CodeDigest& digest) { return digest.high >> (64 - bits); };
  std::vector<std::uint32_t> starts(buckets + 1, 0);
  for (const FileDigests* side : {&current, &other}) {
    for (const IsomerEntry& entry : side->isomers) ++starts[bucketOf(entry.digest) + 1];
  }
  for (std::size_t b = 0; b < buckets; ++b) starts[b + 1] += starts[b];
  std::vector<Key> keys(total);
  {
    std::vector<std::uint32_t> at(starts.begin(), starts.end() - 1);
    for (std::uint32_t k = 0; k < current.isomers.size(); ++k) {
      const CodeDigest& digest = current.isomers[k].digest;
      keys[at[bucketOf(digest)]++] = {digest, k};
    }
    for (std::uint32_t k = 0; k < other.isomers.size(); ++k) {
      const CodeDigest& digest = other.isomers[k].digest;
      keys[at[bucketOf(digest)]++] = {digest, k | kOtherSide};
    }
  }
  for (std::size_t b = 0; b < buckets; ++b) {
    std::sort(keys.begin() + starts[b], keys.begin() + starts[b + 1], keyBefore);
  }
  return keys;
}

// The groups in the order of their first members in the files (the
// current input's first, each in file order), so that each worker's
// groups lie together in the files and their blocks are read ahead.
void orderByPlace(const std::vector<Key>& keys, std::size_t current_count, std::size_t total,
                  std::vector<std::pair<std::size_t, std::size_t>>& groups) {
  constexpr std::uint32_t kNone = ~std::uint32_t{0};
  std::vector<std::uint32_t> group_at(total, kNone);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const std::uint32_t member = keys[groups[g].first].member;
    const std::size_t place =
        (member & kOtherSide) ? current_count + (member & ~kOtherSide) : member;
    group_at[place] = static_cast<std::uint32_t>(g);
  }
  std::vector<std::pair<std::size_t, std::size_t>> ordered;
  ordered.reserve(groups.size());
  for (const std::uint32_t g : group_at) {
    if (g != kNone) ordered.push_back(groups[g]);
  }
  groups.swap(ordered);
}

}  // namespace

ExactClasses classifyIsomers(const InputFile& current_input, const FileDigests& current,
                             const InputFile& other_input, const FileDigests& other,
                             WorkerPool& pool) {
  const std::vector<Key> keys = sortedKeys(current, other);
  ExactClasses classes;
  classes.current.resize(current.isomers.size());
  classes.other.resize(other.isomers.size());
  const Sides sides{{&current_input, &other_input},
                    {&current, &other},
                    {classes.current.data(), classes.other.data()}};
  std::vector<std::pair<std::size_t, std::size_t>> groups;
  for (std::size_t begin = 0, end = 0; begin < keys.size(); begin = end) {
    end = begin + 1;
    while (end < keys.size() && keys[end].digest == keys[begin].digest) ++end;
    if (end - begin > 1) {
      groups.emplace_back(begin, end);
      classes.confirmed += end - begin;
    } else {
      const int side = (keys[begin].member & kOtherSide) ? 1 : 0;
      sides.classes[side][keys[begin].member & ~kOtherSide] = static_cast<std::uint32_t>(begin);
    }
  }
  orderByPlace(keys, current.isomers.size(), keys.size(), groups);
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
            confirmGroup(keys, groups[g].first, groups[g].second, sides, scratch, rereaders,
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
