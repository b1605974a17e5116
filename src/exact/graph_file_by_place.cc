#include "exact/graph_file_by_place.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "isomer_code/graph_block_text.h"

namespace kavenor::exact {

namespace {

constexpr std::size_t kSharesPerThread = 24;
constexpr std::size_t kSmallestShare = std::size_t{64} << 10;
constexpr std::size_t kLargestShare = std::size_t{4} << 20;
constexpr std::size_t kReadOn = std::size_t{64} << 10;  // the least read past a share's end

struct ShareFault {
  std::size_t index = 0;  // among the share's isomers
  std::string text;
};

// The bytes [from, to) of the input (the first share from the first block,
// the others from the byte before, to tell whether `from` starts a line).
struct Share {
  std::uint64_t from = 0;
  std::uint64_t to = 0;
  bool first = false;
  bool last = false;  // reads on to the end of the input
  std::vector<IsomerEntry> entries;
  std::uint64_t embedded = 0;
  std::optional<ShareFault> fault;
};

// A worker's copy of the bytes of one share and past it. Lifetime: the
// worker's; the bytes are valid until the next load.
class Window {
 public:
  std::string_view view() const { return {data_.get(), size_}; }
  bool atEnd() const { return at_end_; }

  // Holds the bytes from `offset` on, `size` of them or fewer at the end,
  // with room for reading on past them without moving them.
  void load(const InputFile& input, std::uint64_t offset, std::size_t size) {
    offset_ = offset;
    size_ = 0;
    at_end_ = false;
    reserve(size + 4 * kReadOn);
    extend(input, size);
  }

  // Reads up to `more` bytes more; sets atEnd when the input ends first.
  void extend(const InputFile& input, std::size_t more) {
    if (size_ + more > capacity_) reserve(std::max(size_ + more, capacity_ * 2));
    const std::size_t got = input.readSomeAt(offset_ + size_, data_.get() + size_, more);
    size_ += got;
    if (got < more) at_end_ = true;
  }

  // Room for `wanted` bytes, the bytes held kept.
  void reserve(std::size_t wanted) {
    if (wanted <= capacity_) return;
    auto larger = std::make_unique_for_overwrite<char[]>(wanted);
    if (size_ > 0) std::memcpy(larger.get(), data_.get(), size_);
    data_ = std::move(larger);
    capacity_ = wanted;
  }

  // Extends until the line that begins at `line` is whole (or the input
  // ends); gives where the next line begins (size() when none does). Reads
  // on by kReadOn at first, then by doubling, for a very long line.
  std::size_t wholeLine(const InputFile& input, std::size_t line) {
    for (std::size_t searched = line, more = kReadOn;; more *= 2) {
      const void* end = std::memchr(data_.get() + searched, '\n', size_ - searched);
      if (end) return static_cast<std::size_t>(static_cast<const char*>(end) - data_.get()) + 1;
      if (at_end_) return size_;
      searched = size_;
      extend(input, more);
    }
  }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::uint64_t offset_ = 0;
  bool at_end_ = false;
};

// Loads the share's bytes into `window`: all of them, and on to the end of
// the first separator line that begins at or after the share's end (or to
// the input's end). Gives the region's length.
std::size_t loadShare(const InputFile& input, const Share& share, Window& window) {
  const std::uint64_t base = share.first ? share.from : share.from - 1;
  if (share.last) {
    window.load(input, base, static_cast<std::size_t>(share.to - base) + kReadOn);
    while (!window.atEnd()) window.extend(input, std::max(kReadOn, window.view().size()));
    return window.view().size();
  }
  window.load(input, base, static_cast<std::size_t>(share.to - base));
  // The first line that begins at or after the share's end.
  std::size_t line = window.wholeLine(input, static_cast<std::size_t>(share.to - base) - 1);
  while (line < window.view().size() || !window.atEnd()) {
    const std::size_t next = window.wholeLine(input, line);
    const std::string_view text = window.view();
    std::size_t stop = next;
    if (stop > line && text[stop - 1] == '\n') --stop;
    if (isSeparatorLine(text.substr(line, stop - line))) return next;
    if (next == line) break;  // at the end of the input
    line = next;
  }
  return window.view().size();
}

bool isBlankText(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Where the first separator line at or after `from` begins, or npos, and
// in `after` where the line after it begins.
std::size_t nextSeparator(std::string_view region, std::size_t from, std::size_t& after) {
  for (std::size_t at = from, next = 0; at < region.size(); at = next) {
    if (isSeparatorLine(lineAt(region, at, next))) {
      after = next;
      return at;
    }
  }
  return std::string_view::npos;
}

// The scratch of one worker.
struct Worker {
  Window window;
  IsomerScratch scratch;
  std::vector<std::int32_t> neighbours;
  std::string fault;
};

// Digests the blocks `share` owns into its entries, or stops at the first
// fault.
void digestShare(const InputFile& input, Share& share, Worker& worker) {
  const std::size_t length = loadShare(input, share, worker.window);
  const std::string_view region = worker.window.view().substr(0, length);
  const bool at_end = length == worker.window.view().size() && worker.window.atEnd();
  const std::uint64_t base = share.first ? share.from : share.from - 1;
  const std::size_t to = share.last ? region.size() + 1 : static_cast<std::size_t>(share.to - base);
  std::size_t begin = 0;
  if (!share.first) {
    std::size_t from = 0;  // the first line start past the byte before the share
    lineAt(region, 0, from);
    const std::size_t separator = nextSeparator(region, from, begin);
    if (separator == std::string_view::npos || separator >= to) return;
  }
  while (begin < region.size()) {
    BlockEnd stop;
    IsomerEntry entry;
    bool embedded = false;
    if (!readGraphBlock(region, begin, worker.neighbours, worker.fault, stop)) {
      share.fault = ShareFault{share.entries.size(), worker.fault};
      return;
    }
    const std::string_view text = region.substr(begin, stop.end - begin);
    if (!(at_end && stop.end == region.size() && isBlankText(text))) {
      if (!digestNeighbours(worker.neighbours, base + begin,
                            static_cast<std::uint32_t>(text.size()), worker.scratch, entry,
                            embedded, worker.fault)) {
        share.fault = ShareFault{share.entries.size(), worker.fault};
        return;
      }
      share.entries.push_back(entry);
      share.embedded += embedded;
    }
    if (stop.end >= to || stop.end == region.size()) return;
    begin = stop.after;
  }
}

// Where the first block begins: past the header line.
std::uint64_t bodyStart(const InputFile& input) {
  Window window;
  window.load(input, 0, kReadOn);
  return window.wholeLine(input, 0);
}

}  // namespace

std::size_t shareBytesFor(std::uint64_t bytes, unsigned threads) {
  const std::uint64_t even = bytes / (std::uint64_t{std::max(1u, threads)} * kSharesPerThread);
  return static_cast<std::size_t>(std::clamp<std::uint64_t>(even, kSmallestShare, kLargestShare));
}

namespace {

// The shares of one input, cut at `share_bytes`.
std::vector<Share> sharesOf(const InputFile& input, std::size_t share_bytes) {
  const std::uint64_t size = input.sizeNow();
  const std::uint64_t body = std::min(bodyStart(input), size);
  const std::uint64_t step = std::max<std::size_t>(1, share_bytes);
  const std::uint64_t count = std::max<std::uint64_t>(1, (size - body + step - 1) / step);
  std::vector<Share> shares(count);
  for (std::uint64_t k = 0; k < count; ++k) {
    shares[k].from = body + k * step;
    shares[k].to = std::min(size, body + (k + 1) * step);
    shares[k].first = k == 0;
    shares[k].last = k + 1 == count;
  }
  return shares;
}

// Digests the shares of all `inputs` on the workers of `pool`, which take the
// next share, all of the first input's before the second's, as they
// finish one; none past the first share that met a fault.
void runShares(const std::vector<const InputFile*>& inputs, std::vector<std::vector<Share>>& shares,
               WorkerPool& pool) {
  std::vector<std::pair<const InputFile*, Share*>> all;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    for (Share& share : shares[i]) all.emplace_back(inputs[i], &share);
  }
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> first_fault{std::numeric_limits<std::size_t>::max()};
  const auto work = [&] {
    Worker worker;
    for (std::size_t k; (k = next++) < all.size() && k < first_fault;) {
      digestShare(*all[k].first, *all[k].second, worker);
      if (!all[k].second->fault) continue;
      for (std::size_t seen = first_fault;
           k < seen && !first_fault.compare_exchange_weak(seen, k);) {
      }
    }
  };
  pool.run([&](unsigned) { work(); });
}

// The digests of one input from its digested shares; refuses on the first
// fault.
FileDigests collect(const InputFile& input, std::vector<Share>& shares) {
  FileDigests digests;
  std::size_t total = 0;
  for (const Share& share : shares) total += share.entries.size();
  digests.isomers.reserve(total);
  for (Share& share : shares) {
    if (share.fault) {
      const std::size_t number = digests.isomers.size() + share.fault->index + 1;
      throw input.isomerRefusal(number, share.fault->text);
    }
    digests.isomers.insert(digests.isomers.end(), share.entries.begin(), share.entries.end());
    digests.embedded_by_library += share.embedded;
    std::vector<IsomerEntry>().swap(share.entries);
  }
  return digests;
}

}  // namespace

FileDigests digestGraphFileByPlace(const InputFile& input, unsigned threads,
                                   std::size_t share_bytes) {
  std::vector<std::vector<Share>> shares{sharesOf(input, share_bytes)};
  WorkerPool pool(
      static_cast<unsigned>(std::min<std::size_t>(std::max(1u, threads), shares[0].size())));
  runShares({&input}, shares, pool);
  return collect(input, shares[0]);
}

std::pair<FileDigests, FileDigests> digestGraphFilesByPlace(const InputFile& first,
                                                            const InputFile& second,
                                                            WorkerPool& pool) {
  const unsigned threads = pool.size();
  const std::uint64_t bytes = first.sizeNow() + second.sizeNow();
  std::vector<std::vector<Share>> shares{sharesOf(first, shareBytesFor(bytes, threads)),
                                         sharesOf(second, shareBytesFor(bytes, threads))};
  runShares({&first, &second}, shares, pool);
  FileDigests first_digests = collect(first, shares[0]);
  return {std::move(first_digests), collect(second, shares[1])};
}

}  // namespace kavenor::exact
