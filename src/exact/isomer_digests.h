// The one pass over an input: the digest of every isomer's canonical code,
// computed on all cores, in the order of the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exact/input_file.h"
#include "exact/isomer_entry.h"
#include "exact/isomer_shape.h"

namespace kavenor::exact {

// Reads `input` once, a graph file or planar code (told apart by the
// planar code header at its start), into the digests of its isomers'
// codes. Refuses the input naming the first isomer that cannot be read or
// is not a 3-connected cubic plane graph. `threads` >= 1.
FileDigests digestInput(InputFile& input, unsigned threads);

// The graph file read from the start, for an input that cannot be read by
// place (a pipe, standard input from one; see graph_file_by_place.h for
// the others): its first line is the header, then graph blocks each
// ended by a separator line (see graph_block_text.h; the last one may end
// with the file). `start` holds the bytes already read from `input`.
FileDigests digestGraphFile(InputFile& input, std::string start, unsigned threads);

// Recomputes into scratch.code the canonical code of isomer `number` of
// `input` (whose digests are `digests`) from its block read again.
void recomputeCode(const InputFile& input, const FileDigests& digests, std::size_t number,
                   IsomerScratch& scratch, std::string& block,
                   std::vector<std::int32_t>& neighbours);

}  // namespace kavenor::exact
