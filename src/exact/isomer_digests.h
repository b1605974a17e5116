// The one pass over an input: the digest of every isomer's canonical code,
// computed on all cores, in the order of the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exact/code_digest.h"
#include "exact/input_file.h"
#include "exact/isomer_shape.h"

namespace kavenor::exact {

// What is kept per isomer: its code's digest, where its block lies in the
// input, and the start of a walk that gives its canonical code again.
struct IsomerEntry {
  CodeDigest digest;
  std::uint64_t offset = 0;
  std::uint32_t length = 0;
  std::uint32_t start = 0;  // CodeStart::packed()
};

struct FileDigests {
  std::vector<IsomerEntry> isomers;  // isomer k is isomers[k - 1]
  std::uint64_t embedded_by_library = 0;  // isomers whose order read was not a plane embedding
};

// Reads `input` once: its first line is the header, then graph blocks each
// ended by a separator line (see graph_block_text.h; the last one may end
// with the file). Refuses the input naming the first isomer that cannot be
// read or is not a 3-connected cubic plane graph. `threads` >= 1.
FileDigests digestGraphFile(InputFile& input, unsigned threads);

// Recomputes into scratch.code the canonical code of isomer `number` of
// `input`, described by `entry`, from its block read again.
void recomputeCode(const InputFile& input, std::size_t number, const IsomerEntry& entry,
                   IsomerScratch& scratch, std::string& block,
                   std::vector<std::int32_t>& neighbours);

}  // namespace kavenor::exact
