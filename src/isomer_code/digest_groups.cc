#include "isomer_code/digest_groups.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <memory>
#include <tuple>
#include <utility>

namespace kavenor::exact {

namespace {

constexpr std::uint32_t kNone = ~std::uint32_t{0};
constexpr std::size_t kBucketsPerTake = 16;
constexpr unsigned kSlicesPerWorker = 4;

// The keys dealt into buckets by the top bits of their digests (which are
// spread evenly), a few dozen keys to a bucket and at most 4096 buckets.
// Place p is isomer p of the current input, or isomer p - current_count of
// the other. The places are cut into slices, counted and then dealt a
// slice at a time. Lifetime: within one groupByDigest.
class Dealing {
 public:
  Dealing(const FileDigests& current, const FileDigests& other, unsigned slices)
      : current_(current),
        other_(other),
        slices_(slices),
        total_(current.isomers.size() + other.isomers.size()),
        bits_(std::clamp(static_cast<int>(std::bit_width(total_ / 64)), 1, 12)),
        counts_(std::size_t{slices} << bits_, 0) {}

  std::size_t total() const { return total_; }
  std::size_t buckets() const { return std::size_t{1} << bits_; }
  unsigned slices() const { return slices_; }
  std::size_t sliceBegin(unsigned s) const { return total_ * s / slices_; }
  std::pair<std::size_t, std::size_t> bucket(std::size_t b) const {
    return {starts_[b], starts_[b + 1]};
  }

  DigestKey keyAt(std::size_t place) const {
    const std::size_t current_count = current_.isomers.size();
    if (place < current_count) {
      const CodeDigest& digest = current_.isomers[place].digest;
      return {digest.high, digest.low, static_cast<std::uint32_t>(place)};
    }
    const CodeDigest& digest = other_.isomers[place - current_count].digest;
    return {digest.high, digest.low,
            static_cast<std::uint32_t>(place - current_count) | kOtherSide};
  }
  static std::size_t placeOf(std::uint32_t member, std::size_t current_count) {
    return (member & kOtherSide) ? current_count + (member & ~kOtherSide) : member;
  }

  // The number of the keys of slice s in each bucket.
  void count(unsigned s) {
    std::uint32_t* counts = counts_.data() + (std::size_t{s} << bits_);
    for (std::size_t p = sliceBegin(s); p < sliceBegin(s + 1); ++p)
      ++counts[bucketOf(keyAt(p).high)];
  }

  // After every count: each bucket's range, and where each slice's keys
  // of each bucket begin (the slices in order, so the keys of a bucket lie
  // in place order).
  void place() {
    starts_.assign(buckets() + 1, 0);
    for (unsigned s = 0; s < slices_; ++s) {
      const std::uint32_t* counts = counts_.data() + (std::size_t{s} << bits_);
      for (std::size_t b = 0; b < buckets(); ++b) starts_[b + 1] += counts[b];
    }
    for (std::size_t b = 0; b < buckets(); ++b) starts_[b + 1] += starts_[b];
    std::vector<std::uint32_t> at(starts_.begin(), starts_.end() - 1);
    for (unsigned s = 0; s < slices_; ++s) {
      std::uint32_t* counts = counts_.data() + (std::size_t{s} << bits_);
      for (std::size_t b = 0; b < buckets(); ++b) {
        const std::uint32_t here = counts[b];
        counts[b] = at[b];
        at[b] += here;
      }
    }
  }

  // The keys of slice s into their buckets of `keys`.
  void deal(unsigned s, DigestKey* keys) {
    std::uint32_t* next = counts_.data() + (std::size_t{s} << bits_);
    for (std::size_t p = sliceBegin(s); p < sliceBegin(s + 1); ++p) {
      const DigestKey key = keyAt(p);
      keys[next[bucketOf(key.high)]++] = key;
    }
  }

 private:
  std::size_t bucketOf(std::uint64_t high) const { return high >> (64 - bits_); }

  const FileDigests& current_;
  const FileDigests& other_;
  unsigned slices_;
  std::size_t total_;
  int bits_;
  std::vector<std::uint32_t> counts_;  // slice s's of bucket b at (s << bits_) + b
  std::vector<std::uint32_t> starts_;
};

bool keyBefore(const DigestKey& a, const DigestKey& b) {
  return std::tie(a.high, a.low, a.member) < std::tie(b.high, b.low, b.member);
}

// Sorts the bucket keys[begin, end) and marks each run of one digest there:
// a lone key's class is its position; a group's first position goes to
// group_at at its first member's place. Gives the keys in groups.
std::uint64_t sortBucket(DigestKey* keys, std::size_t begin, std::size_t end,
                         std::size_t current_count, std::uint32_t* const (&classes)[2],
                         std::uint32_t* group_at) {
  std::sort(keys + begin, keys + end, keyBefore);
  std::uint64_t grouped = 0;
  for (std::size_t run = begin, after = begin; run < end; run = after) {
    after = run + 1;
    while (after < end && keys[after].digest() == keys[run].digest()) ++after;
    const std::uint32_t member = keys[run].member;
    if (after - run > 1) {
      group_at[Dealing::placeOf(member, current_count)] = static_cast<std::uint32_t>(run);
      grouped += after - run;
    } else {
      classes[(member & kOtherSide) ? 1 : 0][member & ~kOtherSide] =
          static_cast<std::uint32_t>(run);
    }
  }
  return grouped;
}

// Calls each(s) for every s in [0, count) on the workers of `pool`, each
// taking the next s as it finishes one.
template <typename Each>
void forEachSlice(unsigned count, WorkerPool& pool, const Each& each) {
  std::atomic<unsigned> next{0};
  pool.run([&](unsigned) {
    for (unsigned s; (s = next++) < count;) each(s);
  });
}

// The groups marked in group_at[0, total), in place order.
std::vector<std::uint32_t> groupsInPlaceOrder(const std::uint32_t* group_at, std::size_t total,
                                              std::uint64_t grouped) {
  std::vector<std::uint32_t> groups;
  groups.reserve(grouped / 2);
  for (std::size_t p = 0; p < total; ++p) {
    if (group_at[p] != kNone) groups.push_back(group_at[p]);
  }
  return groups;
}

}  // namespace

DigestGroups groupByDigest(const FileDigests& current, const FileDigests& other,
                           std::uint32_t* const (&classes)[2], WorkerPool& pool) {
  Dealing dealing(current, other, pool.size() * kSlicesPerWorker);
  DigestGroups result;
  result.key_storage = std::make_unique_for_overwrite<DigestKey[]>(dealing.total());
  result.keys = {result.key_storage.get(), dealing.total()};
  const auto group_at = std::make_unique_for_overwrite<std::uint32_t[]>(dealing.total());
  forEachSlice(dealing.slices(), pool, [&](unsigned s) {
    std::fill(group_at.get() + dealing.sliceBegin(s), group_at.get() + dealing.sliceBegin(s + 1),
              kNone);
    dealing.count(s);
  });
  dealing.place();
  forEachSlice(dealing.slices(), pool,
               [&](unsigned s) { dealing.deal(s, result.key_storage.get()); });
  std::atomic<std::size_t> next{0};  // the next run of kBucketsPerTake buckets to sort
  std::atomic<std::uint64_t> grouped{0};
  pool.run([&](unsigned) {
    std::uint64_t own = 0;
    for (std::size_t first; (first = next.fetch_add(kBucketsPerTake)) < dealing.buckets();) {
      for (std::size_t b = first; b < std::min(dealing.buckets(), first + kBucketsPerTake); ++b) {
        const auto [begin, end] = dealing.bucket(b);
        own += sortBucket(result.key_storage.get(), begin, end, current.isomers.size(), classes,
                          group_at.get());
      }
    }
    grouped += own;
  });
  result.grouped = grouped;
  result.groups = groupsInPlaceOrder(group_at.get(), dealing.total(), result.grouped);
  return result;
}

}  // namespace kavenor::exact
