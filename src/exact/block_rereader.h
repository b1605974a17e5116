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

// One thread's reading again of blocks of one input, by place. A block
// that begins just past the one asked for before (the next isomers of a
// file, in order) comes from a window read ahead in one call; any other is
// read alone. Lifetime: one thread's; a view is valid until the next call.
class BlockRereader {
 public:
  // The `length` bytes at `offset` of `input` (always the same input);
  // refuses as InputFile::readAt does when they cannot all be read.
  std::string_view block(const InputFile& input, std::uint64_t offset, std::uint32_t length);

 private:
  std::unique_ptr<char[]> window_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
  std::uint64_t window_offset_ = 0;
  std::uint64_t last_end_ = ~std::uint64_t{0};  // where the block asked for last ended
};

// Recomputes into scratch.code the canonical code of isomer `number` of
// `input` (whose digests are `digests`) from its block read again through
// `rereader` (one per input). Refuses (InputRefusal, "NAME: isomer N
// changed while it was read") when the bytes read again are no longer the
// isomer read before: they do not decode, or its code's digest differs.
void recomputeCode(const InputFile& input, const FileDigests& digests, std::size_t number,
                   IsomerScratch& scratch, BlockRereader& rereader,
                   std::vector<std::int32_t>& neighbours);

}  // namespace kavenor::exact
