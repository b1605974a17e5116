// The reading again of isomers of an input by their place, and their
// codes recomputed from the bytes read again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "exact/input_file.h"
#include "isomer_code/isomer_entry.h"
#include "isomer_code/isomer_shape.h"

namespace kavenor::exact {

// One thread's reading again of blocks of one input, by place, from where
// each begins: a window of the input read ahead in one call serves the
// blocks that lie in it (the next isomers of a file, in order). Lifetime:
// one thread's; a view is valid until the next call.
class BlockRereader {
 public:
  // The block of `digests`'s input `input` (always the same) that begins
  // at `offset`: planar code, one graph as long as its vertex count says; a
  // graph file, the text up to its separator line or the input's end.
  // Refuses (InputRefusal) when it cannot be read, or the input is too
  // short now for a graph there.
  std::string_view block(const InputFile& input, const FileDigests& digests,
                         std::uint64_t offset);

 private:
  // Holds at least `size` bytes from `offset` in the window, fewer only at
  // the input's end; gives how many it holds.
  std::size_t hold(const InputFile& input, std::uint64_t offset, std::size_t size);

  std::unique_ptr<char[]> window_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
  std::uint64_t window_offset_ = 0;
};

// Builds scratch.graph again for isomer `number` of `input` (whose
// digests are `digests`) from its block read again through `rereader`
// (one per input), as it was shaped when it was read. Refuses
// (InputRefusal, "NAME: isomer N changed while it was read") when the
// bytes read again do not decode into a graph that its start fits.
void rereadIsomer(const InputFile& input, const FileDigests& digests, std::size_t number,
                  IsomerScratch& scratch, BlockRereader& rereader,
                  std::vector<std::int32_t>& neighbours);

// The refusal of isomer `number` of `input` as changed while it was read.
InputRefusal changedWhileRead(const InputFile& input, std::size_t number);

// Recomputes into scratch.code the canonical code of isomer `number` of
// `input`, read again as rereadIsomer does. Refuses as rereadIsomer, and
// also when its code's digest differs from the one read before.
void recomputeCode(const InputFile& input, const FileDigests& digests, std::size_t number,
                   IsomerScratch& scratch, BlockRereader& rereader,
                   std::vector<std::int32_t>& neighbours);

}  // namespace kavenor::exact
