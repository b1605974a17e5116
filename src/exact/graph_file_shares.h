// The reading of a graph file in shares: one reader of the blocks a share
// owns in a window of the file's bytes, whether the window was read by
// place (a regular file, each worker its own shares) or from the start
// (a pipe, a chunk at a time).
//
// A graph file's first line is the header, then graph blocks each ended by
// a separator line (see isomer_code/graph_block_text.h); the last may end
// with the file, and blank text after the last separator is no block. A
// share owns the blocks whose separator line before them begins in it (the
// first share also the first block); its reader reads past the share's end
// to the end of its last block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "exact/digest_piece.h"
#include "exact/input_file.h"

namespace kavenor::exact {

// Digests into `piece` the blocks that the share [from, to) of `region`
// owns: `region` holds bytes of the input from `base` (a window), `from` is
// a line start, and the share owns the blocks after the first separator
// line that begins in [from, to) - from the region's start with
// `owns_first` - up to the one whose separator begins at or after `to`.
// The region must reach past the separator line that ends the share's last
// block, or to the input's end (`at_end`). Stops at the first fault.
void digestShareBlocks(std::string_view region, std::uint64_t base, std::size_t from,
                       std::size_t to, bool owns_first, bool at_end, DigestScratch& scratch,
                       Piece& piece);

// A worker's copy of bytes of the input read by place, for one share and
// past it. Lifetime: the worker's; the bytes are valid until the next load.
class ShareWindow {
 public:
  std::string_view view() const { return {data_.get(), size_}; }
  bool atEnd() const { return at_end_; }

  // Holds the bytes from `offset` on, `size` of them or fewer at the end,
  // with room for reading on past them without moving them.
  void load(const InputFile& input, std::uint64_t offset, std::size_t size);
  // Reads up to `more` bytes more; sets atEnd when the input ends first.
  void extend(const InputFile& input, std::size_t more);
  // Extends until the line that begins at `line` is whole (or the input
  // ends); gives where the next line begins (size() when none does).
  std::size_t wholeLine(const InputFile& input, std::size_t line);

 private:
  void reserve(std::size_t wanted);

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::uint64_t offset_ = 0;
  bool at_end_ = false;
};

// A share of a graph file read by place: the bytes [from, to) of the input.
struct PlacedShare {
  std::uint64_t from = 0;
  std::uint64_t to = 0;
  bool first = false;
  bool last = false;  // reads on to the end of the input
};

// The share size for `bytes` of input on `threads` workers: several
// shares per worker, each between 64 KiB and 1 MiB (each worker holds one
// share and what it reads past it at a time: the larger the share, the
// larger the fixed part of the peak).
std::size_t shareBytesFor(std::uint64_t bytes, unsigned threads);

// The shares of `input` (input.readableByPlace()) of about `share_bytes`
// (>= 1) each, past its header line.
std::vector<PlacedShare> placedShares(const InputFile& input, std::size_t share_bytes);

// Reads the bytes of `share` (and past it, as a share's reader must) into
// `window` and digests the blocks it owns into `piece`. Refuses
// (InputRefusal) when the input cannot be read.
void digestPlacedShare(const InputFile& input, const PlacedShare& share, ShareWindow& window,
                       DigestScratch& scratch, Piece& piece);

// Where shares of `region` (bytes that begin with a block) begin: `count`
// line starts, the first 0, the others spread evenly.
std::vector<std::size_t> shareStarts(std::string_view region, std::size_t count);

// The end of the last separator line wholly in `buffer` after `from`, or
// npos: where the whole blocks of a chunk read from the start end.
std::size_t lastSeparatorEnd(std::string_view buffer, std::size_t from);

}  // namespace kavenor::exact
