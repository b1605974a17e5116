/*
 * Digests a graph file's blocks share by share, cutting at even byte positions first and then
 * settling on whole blocks. For an input read by place, the bytes past the header are cut into
 * shares; each is loaded into a window, read on until a separator line closes its last block, and
 * walked block by block. For bytes read from the start, the caller cuts a chunk after its last
 * separator and spreads line starts over it before the same walk. Window, scratch and piece are
 * the caller's, and nothing else is kept between calls.
 */
#include "exact/graph_file_shares.h"

#include <algorithm>
#include <cstring>

#include "isomer_code/graph_block_text.h"

namespace kavenor::exact {

namespace {

constexpr std::size_t kSharesPerThread = 24;
constexpr std::size_t kSmallestShare = std::size_t{64} << 10;
constexpr std::size_t kLargestShare = std::size_t{1} << 20;
constexpr std::size_t kReadOn = std::size_t{64} << 10;  // the least read past a share's end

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

// Loads the share's bytes into `window`: all of them, and on to the end of
// the first separator line that begins at or after the share's end (or to
// the input's end). Gives the region's length.
std::size_t loadShare(const InputFile& input, const PlacedShare& share, ShareWindow& window) {
  // A share other than the first is loaded from one byte early, so that one beginning exactly at a
  // line start finds the newline before it and keeps that line. Otherwise a separator there would
  // be skipped and its block lost.
  const std::uint64_t base = share.first ? share.from : share.from - 1;
  if (share.last) {
    window.load(input, base, static_cast<std::size_t>(share.to - base) + kReadOn);
    while (!window.atEnd()) window.extend(input, std::max(kReadOn, window.view().size()));
    return window.view().size();
  }
  // The search below starts at the share's last byte: if that is a newline, the next line begins
  // exactly at the share's end and already counts as past it.
  window.load(input, base, static_cast<std::size_t>(share.to - base));
  // The first line that begins at or after the share's end.
  std::size_t line = window.wholeLine(input, static_cast<std::size_t>(share.to - base) - 1);
  while (line < window.view().size() || !window.atEnd()) {
    const std::size_t next = window.wholeLine(input, line);
    // Taken only after wholeLine, which may move the buffer and leave an earlier view dangling.
    const std::string_view text = window.view();
    std::size_t stop = next;
    if (stop > line && text[stop - 1] == '\n') --stop;
    if (isSeparatorLine(text.substr(line, stop - line))) return next;
    if (next == line) break;  // at the end of the input
    line = next;
  }
  return window.view().size();
}

// Where the first block begins: past the header line.
std::uint64_t bodyStart(const InputFile& input) {
  ShareWindow window;
  window.load(input, 0, kReadOn);
  return window.wholeLine(input, 0);
}

}  // namespace

// scratch.neighbours must hold the isomer before the call. A fault carries the isomer's place in
// the piece: after three good ones it is 3, and no entry is added.
bool digestInto(DigestScratch& scratch, std::uint64_t offset, Piece& piece) {
  IsomerEntry entry;
  bool embedded = false;
  if (!digestNeighbours(scratch.neighbours, offset, scratch.isomer, entry, embedded,
                        scratch.fault)) {
    piece.fault = PieceFault{piece.entries.size(), scratch.fault};
    return false;
  }
  piece.entries.push_back(entry);
  piece.embedded += embedded;
  return true;
}

void digestShareBlocks(std::string_view region, std::uint64_t base, std::size_t from,
                       std::size_t to, bool owns_first, bool at_end, DigestScratch& scratch,
                       Piece& piece) {
  std::size_t begin = 0;
  if (!owns_first) {
    const std::size_t separator = nextSeparator(region, from, begin);
    if (separator == std::string_view::npos || separator >= to) return;
  }
  // Blocks go by where separators begin. With separators at 90, 150 and 210, the share [100, 200)
  // takes the block after 150 and stops at 210; the block before 150 belongs to the share holding
  // 90.
  while (begin < region.size()) {
    BlockEnd stop;
    if (!readGraphBlock(region, begin, scratch.neighbours, scratch.fault, stop)) {
      piece.fault = PieceFault{piece.entries.size(), scratch.fault};
      return;
    }
    const std::string_view text = region.substr(begin, stop.end - begin);
    if (!(at_end && stop.end == region.size() && isBlankText(text)) &&
        !digestInto(scratch, base + begin, piece)) {
      return;
    }
    if (stop.end >= to || stop.end == region.size()) return;
    begin = stop.after;
  }
}

void ShareWindow::load(const InputFile& input, std::uint64_t offset, std::size_t size) {
  offset_ = offset;
  size_ = 0;
  at_end_ = false;
  reserve(size + 4 * kReadOn);
  extend(input, size);
}

void ShareWindow::extend(const InputFile& input, std::size_t more) {
  if (size_ + more > capacity_) reserve(std::max(size_ + more, capacity_ * 2));
  const std::size_t got = input.readSomeAt(offset_ + size_, data_.get() + size_, more);
  size_ += got;
  // An input that ends exactly at the requested length is noticed only by the next call, which
  // gets 0 bytes.
  if (got < more) at_end_ = true;
}

void ShareWindow::reserve(std::size_t wanted) {
  if (wanted <= capacity_) return;
  auto larger = std::make_unique_for_overwrite<char[]>(wanted);
  if (size_ > 0) std::memcpy(larger.get(), data_.get(), size_);
  data_ = std::move(larger);
  capacity_ = wanted;
}

// Reads on by kReadOn at first, then by doubling, for a very long line.
std::size_t ShareWindow::wholeLine(const InputFile& input, std::size_t line) {
  for (std::size_t searched = line, more = kReadOn;; more *= 2) {
    const void* end = std::memchr(data_.get() + searched, '\n', size_ - searched);
    if (end) return static_cast<std::size_t>(static_cast<const char*>(end) - data_.get()) + 1;
    if (at_end_) return size_;
    // Only the new bytes are searched next, and the place is kept as an offset, since extend may
    // replace the buffer.
    searched = size_;
    extend(input, more);
  }
}

std::size_t shareBytesFor(std::uint64_t bytes, unsigned threads) {
  // For 96 MiB on 8 threads this gives 96 MiB / 192 = 512 KiB; 1 MiB on 8 threads gives about 5
  // KiB, raised to 64 KiB below.
  const std::uint64_t even = bytes / (std::uint64_t{std::max(1u, threads)} * kSharesPerThread);
  return static_cast<std::size_t>(std::clamp<std::uint64_t>(even, kSmallestShare, kLargestShare));
}

std::vector<PlacedShare> placedShares(const InputFile& input, std::size_t share_bytes) {
  const std::uint64_t size = input.sizeNow();
  const std::uint64_t body = std::min(bodyStart(input), size);
  const std::uint64_t step = std::max<std::size_t>(1, share_bytes);
  // Rounds up, and leaves one empty share when nothing follows the header. With size 250, body 10
  // and step 100 the count is 3: [10, 110), [110, 210), [210, 250).
  const std::uint64_t count = std::max<std::uint64_t>(1, (size - body + step - 1) / step);
  std::vector<PlacedShare> shares(count);
  for (std::uint64_t k = 0; k < count; ++k) {
    shares[k].from = body + k * step;
    shares[k].to = std::min(size, body + (k + 1) * step);
    shares[k].first = k == 0;
    shares[k].last = k + 1 == count;
  }
  return shares;
}

void digestPlacedShare(const InputFile& input, const PlacedShare& share, ShareWindow& window,
                       DigestScratch& scratch, Piece& piece) {
  const std::size_t length = loadShare(input, share, window);
  const std::string_view region = window.view().substr(0, length);
  const bool at_end = length == window.view().size() && window.atEnd();
  const std::uint64_t base = share.first ? share.from : share.from - 1;
  // No position in the last share's region reaches this bound, so only the region's end or a fault
  // stops its walk.
  const std::size_t to = share.last ? region.size() + 1 : static_cast<std::size_t>(share.to - base);
  std::size_t from = 0;  // the first line start past the byte before the share
  if (!share.first) lineAt(region, 0, from);
  digestShareBlocks(region, base, from, to, share.first, at_end, scratch, piece);
}

std::vector<std::size_t> shareStarts(std::string_view region, std::size_t count) {
  std::vector<std::size_t> starts(std::max<std::size_t>(1, count), 0);
  for (std::size_t k = 1; k < starts.size(); ++k) {
    const std::size_t at = region.size() * k / starts.size();
    if (at == 0 || at >= region.size()) {
      starts[k] = std::min(at, region.size());
      continue;
    }
    // Searching from at - 1 leaves a cut already at a line start where it is. A very long line can
    // give several equal starts; an empty share after the first owns nothing.
    const std::size_t end = region.find('\n', at - 1);
    starts[k] = end == std::string_view::npos ? region.size() : end + 1;
  }
  return starts;
}

std::size_t lastSeparatorEnd(std::string_view buffer, std::size_t from) {
  // Walks back line by line from the last newline; text after it is an unfinished line, which the
  // caller must carry on.
  std::size_t end = buffer.rfind('\n');
  while (end != std::string_view::npos && end >= from) {
    const std::size_t before = end == 0 ? std::string_view::npos : buffer.rfind('\n', end - 1);
    const std::size_t start = before == std::string_view::npos ? 0 : before + 1;
    if (start < from) return std::string_view::npos;
    if (isSeparatorLine(buffer.substr(start, end - start))) return end + 1;
    if (start == 0) return std::string_view::npos;
    end = before;
  }
  return std::string_view::npos;
}

}  // namespace kavenor::exact
