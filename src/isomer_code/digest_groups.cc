#include "isomer_code/digest_groups.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <utility>

namespace kavenor::exact {

namespace {

constexpr std::size_t kBucketsPerTake = 16;
constexpr unsigned kSlicesPerWorker = 4;

// The members dealt into buckets by the top bits of their digests (which
// are spread evenly), a few dozen to a bucket and at most 4096 buckets.
// Place p is isomer p of the current input, or isomer p - current_count of
// the other. The places are cut into slices, counted and then dealt a
// slice at a time. Lifetime: within one orderByDigest.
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

  std::uint32_t memberAt(std::size_t place) const {
    const std::size_t current_count = current_.isomers.size();
    return place < current_count ? static_cast<std::uint32_t>(place)
                                 : static_cast<std::uint32_t>(place - current_count) | kOtherSide;
  }
  std::uint64_t digestOf(std::uint32_t member) const {
    return (member & kOtherSide) ? other_.isomers[member & ~kOtherSide].digest
                                 : current_.isomers[member].digest;
  }

  // The number of the members of slice s in each bucket.
  void count(unsigned s) {
    std::uint32_t* counts = counts_.data() + (std::size_t{s} << bits_);
    for (std::size_t p = sliceBegin(s); p < sliceBegin(s + 1); ++p)
      ++counts[bucketOf(digestOf(memberAt(p)))];
  }

  // After every count: each bucket's range, and where each slice's members
  // of each bucket begin (the slices in order, so the members of a bucket
  // lie in place order).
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

  // The members of slice s into their buckets of `members`.
  void deal(unsigned s, std::uint32_t* members) {
    std::uint32_t* next = counts_.data() + (std::size_t{s} << bits_);
    for (std::size_t p = sliceBegin(s); p < sliceBegin(s + 1); ++p) {
      const std::uint32_t member = memberAt(p);
      members[next[bucketOf(digestOf(member))]++] = member;
    }
  }

 private:
  std::size_t bucketOf(std::uint64_t digest) const { return digest >> (64 - bits_); }

  const FileDigests& current_;
  const FileDigests& other_;
  unsigned slices_;
  std::size_t total_;
  int bits_;
  std::vector<std::uint32_t> counts_;  // slice s's of bucket b at (s << bits_) + b
  std::vector<std::uint32_t> starts_;
};

// Sorts the bucket members[begin, end) by digest, then member (through
// `keys`, the worker's scratch), and sets the classes as orderByDigest
// says. Gives the members in runs of two or more.
std::uint64_t sortBucket(const Dealing& dealing, std::uint32_t* members, std::size_t begin,
                         std::size_t end, const ClassTables& classes,
                         std::vector<std::pair<std::uint64_t, std::uint32_t>>& keys) {
  keys.clear();
  for (std::size_t k = begin; k < end; ++k) keys.emplace_back(dealing.digestOf(members[k]), members[k]);
  std::sort(keys.begin(), keys.end());
  std::uint64_t grouped = 0;
  for (std::size_t run = 0, after = 0; run < keys.size(); run = after) {
    after = run + 1;
    while (after < keys.size() && keys[after].first == keys[run].first) ++after;
    for (std::size_t k = run; k < after; ++k) {
      const std::uint32_t member = keys[k].second;
      members[begin + k] = member;
      classes[(member & kOtherSide) ? 1 : 0][member & ~kOtherSide] =
          k == run ? static_cast<std::uint32_t>(begin + run) | kRunStart : kNoClass;
    }
    if (after - run > 1) grouped += after - run;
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

}  // namespace

DigestOrder orderByDigest(const FileDigests& current, const FileDigests& other,
                          const ClassTables& classes, WorkerPool& pool) {
  Dealing dealing(current, other, pool.size() * kSlicesPerWorker);
  DigestOrder result;
  result.storage = std::make_unique_for_overwrite<std::uint32_t[]>(dealing.total());
  result.members = {result.storage.get(), dealing.total()};
  forEachSlice(dealing.slices(), pool, [&](unsigned s) { dealing.count(s); });
  dealing.place();
  forEachSlice(dealing.slices(), pool, [&](unsigned s) { dealing.deal(s, result.storage.get()); });
  std::atomic<std::size_t> next{0};  // the next run of kBucketsPerTake buckets to sort
  std::atomic<std::uint64_t> grouped{0};
  pool.run([&](unsigned) {
    std::vector<std::pair<std::uint64_t, std::uint32_t>> keys;
    std::uint64_t own = 0;
    for (std::size_t first; (first = next.fetch_add(kBucketsPerTake)) < dealing.buckets();) {
      for (std::size_t b = first; b < std::min(dealing.buckets(), first + kBucketsPerTake); ++b) {
        const auto [begin, end] = dealing.bucket(b);
        own += sortBucket(dealing, result.storage.get(), begin, end, classes, keys);
      }
    }
    grouped += own;
  });
  result.grouped = grouped;
  return result;
}

}  // namespace kavenor::exact
