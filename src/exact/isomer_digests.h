// The one pass over an input: the digest of every isomer's canonical code,
// computed on all cores, in the order of the file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "exact/input_file.h"
#include "exact/isomer_entry.h"
#include "exact/isomer_shape.h"
#include "exact/worker_pool.h"

namespace kavenor::exact {

// Reads `input` once, a graph file or planar code (told apart by the
// planar code header at its start), into the digests of its isomers'
// codes. Refuses the input naming the first isomer that cannot be read or
// is not a 3-connected cubic plane graph. `threads` >= 1.
FileDigests digestInput(InputFile& input, unsigned threads);

// Reads the input `current` and then the one named `other_name`, opened
// into `other`, as digestInput on each in turn (a refusal of `current`
// comes before any of `other`, which is opened only after `current` has
// been read, unless it is a regular file), on pool.size() threads. Two
// regular graph files are read in one pass on the workers of `pool`.
std::pair<FileDigests, FileDigests> digestInputs(InputFile& current, const std::string& other_name,
                                                 std::optional<InputFile>& other, WorkerPool& pool);

// The graph file read from the start, for an input that cannot be read by
// place (a pipe, standard input from one; see graph_file_by_place.h for
// the others): its first line is the header, then graph blocks each
// ended by a separator line (see graph_block_text.h; the last one may end
// with the file). `start` holds the bytes already read from `input`.
FileDigests digestGraphFile(InputFile& input, std::string start, unsigned threads);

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

// Builds scratch.graph again for isomer `number` of `input` (whose
// digests are `digests`) from its block read again through `rereader`
// (one per input), as shapeIsomer shaped it when it was read; refuses when
// the block no longer holds that isomer's graph ("changed while it was
// read").
void rereadIsomer(const InputFile& input, const FileDigests& digests, std::size_t number,
                  IsomerScratch& scratch, BlockRereader& rereader,
                  std::vector<std::int32_t>& neighbours);

// Recomputes into scratch.code the canonical code of isomer `number` of
// `input`, reread as rereadIsomer does.
void recomputeCode(const InputFile& input, const FileDigests& digests, std::size_t number,
                   IsomerScratch& scratch, BlockRereader& rereader,
                   std::vector<std::int32_t>& neighbours);

}  // namespace kavenor::exact
