#include "exact/block_rereader.h"

#include <algorithm>
#include <string>

#include "isomer_code/code_digest.h"
#include "isomer_code/graph_block_text.h"
#include "planar/cubic_graph_bytes.h"

namespace kavenor::exact {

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

void recomputeCode(const InputFile& input, const FileDigests& digests, std::size_t number,
                   IsomerScratch& scratch, BlockRereader& rereader,
                   std::vector<std::int32_t>& neighbours) {
  const IsomerEntry& entry = digests.isomers[number - 1];
  const std::string_view block = rereader.block(input, entry.offset, entry.length);
  std::string fault;
  const bool read =
      digests.format == InputFormat::kPlanarCode
          ? planar::cubicNeighboursOf(block,
                                      digests.big_endian ? planar::ByteOrder::kBig
                                                         : planar::ByteOrder::kLittle,
                                      neighbours)
          : parseGraphBlock(block, neighbours, fault);
  const bool by_library = (entry.start & IsomerEntry::kEmbeddedByLibrary) != 0;
  const auto changed = [&] {
    return InputRefusal(input.shownName() + ": isomer " + std::to_string(number) +
                        " changed while it was read");
  };
  if (!read || !reshapeIsomer(neighbours, by_library, scratch)) throw changed();
  const CodeStart start = CodeStart::unpacked(entry.start & ~IsomerEntry::kEmbeddedByLibrary);
  if (start.dart >= 3 * scratch.graph.vertices) throw changed();  // fewer vertices now
  scratch.coder.codeFrom(scratch.graph, start, scratch.code);
  if (digestOf(scratch.code) != entry.digest) throw changed();
}

}  // namespace kavenor::exact
