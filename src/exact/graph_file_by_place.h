// The one pass over a graph file that can be read by place (a regular
// file): every worker reads its own shares of the file and digests their
// blocks, so that reading and parsing run on all cores.
#pragma once

#include <cstddef>
#include <utility>

#include "exact/input_file.h"
#include "isomer_code/isomer_entry.h"
#include "runtime/worker_pool.h"

namespace kavenor::exact {

// The share size digestGraphFileByPlace is given for `bytes` of input on
// `threads` workers: several shares per worker, each between 64 KiB and
// 4 MiB.
std::size_t shareBytesFor(std::uint64_t bytes, unsigned threads);

// Reads the graph file `input` (input.readableByPlace(); its first line is
// the header, then graph blocks each ended by a separator line, see
// graph_block_text.h; the last may end with the file, and blank text after
// the last separator is no block) into the digests of its isomers, in the
// order of the file, exactly as the reading from the start does. The file
// is cut into shares of about `share_bytes` (>= 1): a share owns the blocks
// whose separator line before them begins in it (the first share also the
// first block), and its worker reads past its end to the end of its last
// block. Refuses the input naming the first isomer, in the file's order,
// that cannot be read or is not a 3-connected cubic plane graph.
// `threads` >= 1.
FileDigests digestGraphFileByPlace(const InputFile& input, unsigned threads,
                                   std::size_t share_bytes);

// Both graph files (each as above) in one pass, the shares of both taken
// by the same workers of `pool`, so that no worker waits between them.
// Refuses as digestGraphFileByPlace on `first`, then on `second`, would.
std::pair<FileDigests, FileDigests> digestGraphFilesByPlace(const InputFile& first,
                                                            const InputFile& second,
                                                            WorkerPool& pool);

}  // namespace kavenor::exact
