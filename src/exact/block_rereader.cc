#include "exact/block_rereader.h"

#include <algorithm>
#include <string>

#include "isomer_code/code_digest.h"
#include "isomer_code/graph_block_text.h"
#include "planar/cubic_graph_bytes.h"

namespace kavenor::exact {

namespace {

constexpr std::size_t kReadAhead = std::size_t{64} << 10;

// The length of the graph of planar code whose first bytes are `start`
// (every vertex with three neighbours, as the first reading found), or 0
// when `start` is too short to tell.
std::size_t planarGraphLength(std::string_view start, bool big_endian) {
  if (start.empty()) return 0;
  if (start[0] != '\0') return 1 + 4 * std::size_t{static_cast<unsigned char>(start[0])};
  if (start.size() < 3) return 0;
  const auto byte = [&](std::size_t k) { return std::size_t{static_cast<unsigned char>(start[k])}; };
  const std::size_t n = big_endian ? byte(1) << 8 | byte(2) : byte(1) | byte(2) << 8;
  return 3 + 8 * n;
}

}  // namespace

std::size_t BlockRereader::hold(const InputFile& input, std::uint64_t offset, std::size_t size) {
  if (offset >= window_offset_ && offset + size <= window_offset_ + size_) {
    return static_cast<std::size_t>(window_offset_ + size_ - offset);
  }
  const std::size_t wanted = std::max(size, kReadAhead);
  if (wanted > capacity_) {
    window_ = std::make_unique_for_overwrite<char[]>(wanted);
    capacity_ = wanted;
  }
  window_offset_ = offset;
  size_ = input.readSomeAt(offset, window_.get(), wanted, "cannot read it again");
  return size_;
}

std::string_view BlockRereader::block(const InputFile& input, const FileDigests& digests,
                                      std::uint64_t offset) {
  const auto shorter = [&] {
    return InputRefusal(input.shownName() + ": changed while it was read (shorter now)");
  };
  if (digests.format == InputFormat::kPlanarCode) {
    std::size_t held = hold(input, offset, 3);
    const std::size_t length =
        planarGraphLength({window_.get() + (offset - window_offset_), held}, digests.big_endian);
    if (length == 0 || (held = hold(input, offset, length)) < length) throw shorter();
    return {window_.get() + (offset - window_offset_), length};
  }
  // A graph file: line after line up to the separator line, from what the
  // window holds, read again from the block's start when that is not enough.
  std::size_t wanted = 1;
  while (true) {
    const std::size_t held = hold(input, offset, wanted);
    const std::string_view text(window_.get() + (offset - window_offset_), held);
    const bool at_end = held < wanted;  // the input ends inside what was asked for
    for (std::size_t at = 0, next = 0; at < text.size(); at = next) {
      const std::string_view line = lineAt(text, at, next);
      if (next == text.size() && !at_end && text.back() != '\n') break;  // a line cut by the window
      if (isSeparatorLine(line)) return text.substr(0, at);
    }
    if (at_end) return text;  // the last block, ended by the input's end
    wanted = std::max(kReadAhead, 2 * held);
  }
}

InputRefusal changedWhileRead(const InputFile& input, std::size_t number) {
  return InputRefusal(input.shownName() + ": isomer " + std::to_string(number) +
                      " changed while it was read");
}

void rereadIsomer(const InputFile& input, const FileDigests& digests, std::size_t number,
                  IsomerScratch& scratch, BlockRereader& rereader,
                  std::vector<std::int32_t>& neighbours) {
  const IsomerEntry& entry = digests.isomers[number - 1];
  const std::string_view block = rereader.block(input, digests, entry.offset());
  std::string fault;
  const bool read =
      digests.format == InputFormat::kPlanarCode
          ? planar::cubicNeighboursOf(block,
                                      digests.big_endian ? planar::ByteOrder::kBig
                                                         : planar::ByteOrder::kLittle,
                                      neighbours)
          : parseGraphBlock(block, neighbours, fault);
  const bool by_library = entry.embeddedByLibrary();
  if (!read || !reshapeIsomer(neighbours, by_library, scratch)) {
    throw changedWhileRead(input, number);
  }
  const CodeStart start = CodeStart::unpacked(entry.start());
  if (start.dart >= 3 * scratch.graph.vertices) throw changedWhileRead(input, number);  // fewer vertices now
}

void recomputeCode(const InputFile& input, const FileDigests& digests, std::size_t number,
                   IsomerScratch& scratch, BlockRereader& rereader,
                   std::vector<std::int32_t>& neighbours) {
  rereadIsomer(input, digests, number, scratch, rereader, neighbours);
  const IsomerEntry& entry = digests.isomers[number - 1];
  scratch.coder.codeFrom(scratch.graph, CodeStart::unpacked(entry.start()), scratch.code);
  if (digestOf(scratch.code).high != entry.digest) throw changedWhileRead(input, number);
}

}  // namespace kavenor::exact
