#include "exact/isomer_digests.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

#include "exact/graph_block_text.h"
#include "exact/graph_file_by_place.h"
#include "exact/planar_code_digests.h"

namespace kavenor::exact {

namespace {

constexpr std::size_t kChunkBytes = std::size_t{16} << 20;
constexpr std::size_t kSharesPerThread = 8;

// The first fault met by one worker: its isomer among the worker's own.
struct WorkerFault {
  std::size_t index = 0;
  std::string text;
};

// One worker's share of a region: the blocks whose separator before them
// begins in [from, to) (and the region's first block, for the first worker).
struct Share {
  std::size_t from = 0;
  std::size_t to = 0;
  bool owns_first = false;
  std::vector<IsomerEntry> entries;
  std::uint64_t embedded = 0;
  std::optional<WorkerFault> fault;
};

// Where the first separator line at or after `from` begins, or npos.
std::size_t nextSeparator(std::string_view region, std::size_t from, std::size_t& after) {
  for (std::size_t at = from, next = 0; at < region.size(); at = next) {
    if (isSeparatorLine(lineAt(region, at, next))) {
      after = next;
      return at;
    }
  }
  after = region.size();
  return std::string_view::npos;
}

bool isBlankText(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

void runShare(std::string_view region, std::uint64_t region_offset, bool at_end, Share& share) {
  IsomerScratch scratch;
  std::vector<std::int32_t> neighbours;
  std::size_t begin = 0;
  if (share.owns_first) {
    begin = 0;
  } else {
    const std::size_t separator = nextSeparator(region, share.from, begin);
    if (separator == std::string_view::npos || separator >= share.to) return;
  }
  std::string fault;
  while (begin < region.size()) {
    BlockEnd stop;
    if (!readGraphBlock(region, begin, neighbours, fault, stop)) {
      share.fault = WorkerFault{share.entries.size(), std::move(fault)};
      return;
    }
    const std::string_view text = region.substr(begin, stop.end - begin);
    if (!(at_end && stop.end == region.size() && isBlankText(text))) {
      IsomerEntry entry;
      bool embedded = false;
      if (!digestNeighbours(neighbours, region_offset + begin,
                            static_cast<std::uint32_t>(text.size()), scratch, entry, embedded,
                            fault)) {
        share.fault = WorkerFault{share.entries.size(), std::move(fault)};
        return;
      }
      share.entries.push_back(entry);
      share.embedded += embedded;
    }
    if (stop.end >= share.to || stop.end == region.size()) return;
    begin = stop.after;
  }
}

// A line start at or after `at`.
std::size_t lineStartFrom(std::string_view region, std::size_t at) {
  if (at == 0 || at >= region.size()) return std::min(at, region.size());
  const std::size_t end = region.find('\n', at - 1);
  return end == std::string_view::npos ? region.size() : end + 1;
}

// Digests the whole blocks of `region` (which begins with a block) on
// `threads` workers, appending to `digests` in order; refuses on a fault.
// The region is cut into many more shares than workers, which take the
// next share as they finish one, so that a slow core holds up little.
void digestRegion(std::string_view region, std::uint64_t region_offset, bool at_end,
                  unsigned threads, const InputFile& input, FileDigests& digests) {
  const std::size_t wanted = std::size_t{threads} * kSharesPerThread;
  const std::size_t count = std::max<std::size_t>(1, std::min(wanted, region.size() / 4096 + 1));
  std::vector<Share> shares(count);
  for (std::size_t k = 0; k < count; ++k) {
    shares[k].from = lineStartFrom(region, region.size() * k / count);
    shares[k].owns_first = k == 0;
  }
  for (std::size_t k = 0; k < count; ++k) {
    shares[k].to = k + 1 < count ? shares[k + 1].from : region.size() + 1;
  }
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t k; (k = next++) < count;) runShare(region, region_offset, at_end, shares[k]);
  };
  WorkerPool(static_cast<unsigned>(std::min<std::size_t>(threads, count))).run([&](unsigned) {
    work();
  });
  for (Share& share : shares) {
    if (share.fault) {
      const std::size_t number = digests.isomers.size() + share.fault->index + 1;
      throw input.isomerRefusal(number, share.fault->text);
    }
    digests.isomers.insert(digests.isomers.end(), share.entries.begin(), share.entries.end());
    digests.embedded_by_library += share.embedded;
  }
}

// The end of the last separator line wholly in `buffer` from `from`, or npos.
std::size_t lastSeparatorEnd(std::string_view buffer, std::size_t from) {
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

// Bytes of the input, read a chunk at a time (without the zero-filling of
// a string). Lifetime: the view is valid until the next refill.
class ChunkBuffer {
 public:
  std::string_view view() const { return {data_.get(), size_}; }

  // Puts `carried` (bytes of another buffer) first, then reads up to a
  // chunk more; false when the input has ended.
  bool refill(InputFile& input, std::string_view carried) {
    if (carried.size() > (std::size_t{1} << 40)) throw std::bad_alloc();  // no block is so long
    const std::size_t wanted = carried.size() + kChunkBytes;
    if (wanted > capacity_) {
      data_ = std::make_unique_for_overwrite<char[]>(wanted);
      capacity_ = wanted;
    }
    std::copy(carried.begin(), carried.end(), data_.get());
    size_ = carried.size();
    while (size_ < wanted) {
      const std::size_t part = input.readOn(data_.get() + size_, wanted - size_);
      if (part == 0) return false;
      size_ += part;
    }
    return true;
  }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace

FileDigests digestGraphFile(InputFile& input, std::string start, unsigned threads) {
  FileDigests digests;
  ChunkBuffer buffers[2];
  int now = 0;
  bool at_end = !buffers[now].refill(input, start);
  std::size_t body = buffers[now].view().find('\n');  // where the first block begins
  while (body == std::string_view::npos && !at_end) {
    at_end = !buffers[1 - now].refill(input, buffers[now].view());
    now = 1 - now;
    body = buffers[now].view().find('\n');
  }
  body = body == std::string_view::npos ? buffers[now].view().size() : body + 1;
  std::uint64_t buffer_offset = 0;  // of the buffer's first byte in the input
  while (true) {
    const std::string_view buffer = buffers[now].view();
    const std::size_t cut = at_end ? buffer.size() : lastSeparatorEnd(buffer, body);
    if (cut == std::string_view::npos) {  // no whole block yet: read on
      at_end = !buffers[1 - now].refill(input, buffer);
      now = 1 - now;
      continue;
    }
    const std::string_view region = buffer.substr(body, cut - body);
    if (at_end) {
      digestRegion(region, buffer_offset + body, true, threads, input, digests);
      return digests;
    }
    // The next chunk is read while this one's blocks are digested.
    std::exception_ptr failure;
    bool next_at_end = false;
    const auto digest = [&] {
      try {
        digestRegion(region, buffer_offset + body, false, threads, input, digests);
      } catch (...) {
        failure = std::current_exception();
      }
    };
    {
      std::optional<std::jthread> digesting;
      try {
        digesting.emplace(digest);
      } catch (const std::system_error&) {
        digest();  // no thread to be had (a process limit): one after the other
      }
      next_at_end = !buffers[1 - now].refill(input, buffer.substr(cut));
    }
    if (failure) std::rethrow_exception(failure);
    buffer_offset += cut;
    body = 0;
    now = 1 - now;
    at_end = next_at_end;
  }
}

FileDigests digestInput(InputFile& input, unsigned threads) {
  std::string start(kPlanarCodeMark.size(), '\0');
  std::size_t got = 0;
  while (got < start.size()) {
    const std::size_t part = input.readOn(start.data() + got, start.size() - got);
    if (part == 0) break;
    got += part;
  }
  start.resize(got);
  if (start == kPlanarCodeMark) return digestPlanarCode(input, std::move(start), threads);
  if (input.readableByPlace()) {
    return digestGraphFileByPlace(input, threads, shareBytesFor(input.sizeNow(), threads));
  }
  return digestGraphFile(input, std::move(start), threads);
}

namespace {

constexpr std::size_t kReadAhead = std::size_t{64} << 10;
constexpr std::uint64_t kFollowingGap = 4096;  // at most this far past the last block "follows" it

}  // namespace

std::string_view BlockRereader::block(const InputFile& input, std::uint64_t offset,
                                      std::uint32_t length) {
  const bool follows = last_end_ != ~std::uint64_t{0} && offset >= last_end_ &&
                       offset - last_end_ <= kFollowingGap;
  last_end_ = offset + length;
  if (offset >= window_offset_ && offset + length <= window_offset_ + size_) {
    return {window_.get() + (offset - window_offset_), length};
  }
  const std::size_t wanted = follows ? std::max<std::size_t>(length, kReadAhead) : length;
  if (wanted > capacity_) {
    window_ = std::make_unique_for_overwrite<char[]>(wanted);
    capacity_ = wanted;
  }
  window_offset_ = offset;
  size_ = input.readSomeAt(offset, window_.get(), wanted, "cannot read it again");
  if (size_ < length) {
    size_ = 0;
    input.readAt(offset, window_.get(), length);  // refuses as it always has
    size_ = length;
  }
  return {window_.get(), length};
}

namespace {

bool isRegularFile(const std::string& name) {
  struct stat status {};
  return name != "-" && ::stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// True for an input read by place that does not begin with the planar
// code header.
bool isGraphFileByPlace(const InputFile& input) {
  if (!input.readableByPlace()) return false;
  std::string start(kPlanarCodeMark.size(), '\0');
  start.resize(input.readSomeAt(0, start.data(), start.size()));
  return start != kPlanarCodeMark;
}

}  // namespace

std::pair<FileDigests, FileDigests> digestInputs(InputFile& current, const std::string& other_name,
                                                 std::optional<InputFile>& other, WorkerPool& pool) {
  const unsigned threads = pool.size();
  if (isGraphFileByPlace(current) && isRegularFile(other_name)) {
    try {
      other.emplace(other_name);
    } catch (const InputRefusal&) {
      digestInput(current, threads);  // its refusal comes first
      throw;
    }
    if (isGraphFileByPlace(*other)) return digestGraphFilesByPlace(current, *other, pool);
    FileDigests first = digestInput(current, threads);
    return {std::move(first), digestInput(*other, threads)};
  }
  FileDigests first = digestInput(current, threads);
  other.emplace(other_name);
  return {std::move(first), digestInput(*other, threads)};
}

void rereadIsomer(const InputFile& input, const FileDigests& digests, std::size_t number,
                  IsomerScratch& scratch, BlockRereader& rereader,
                  std::vector<std::int32_t>& neighbours) {
  const IsomerEntry& entry = digests.isomers[number - 1];
  const std::string_view block = rereader.block(input, entry.offset, entry.length);
  std::string fault;
  const bool read = digests.format == InputFormat::kPlanarCode
                        ? planarBlockNeighbours(digests.header, block, neighbours)
                        : parseGraphBlock(block, neighbours, fault);
  const bool by_library = (entry.start & IsomerEntry::kEmbeddedByLibrary) != 0;
  if (!read || !reshapeIsomer(neighbours, by_library, scratch)) {
    throw InputRefusal(input.shownName() + ": isomer " + std::to_string(number) +
                       " changed while it was read");
  }
}

void recomputeCode(const InputFile& input, const FileDigests& digests, std::size_t number,
                   IsomerScratch& scratch, BlockRereader& rereader,
                   std::vector<std::int32_t>& neighbours) {
  rereadIsomer(input, digests, number, scratch, rereader, neighbours);
  const IsomerEntry& entry = digests.isomers[number - 1];
  scratch.coder.codeFrom(scratch.graph,
                         CodeStart::unpacked(entry.start & ~IsomerEntry::kEmbeddedByLibrary),
                         scratch.code);
}

}  // namespace kavenor::exact
