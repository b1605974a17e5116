// What is kept of each isomer of an input after its one reading.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "isomer_code/code_digest.h"
#include "isomer_code/isomer_shape.h"

namespace kavenor::exact {

// Its code's digest, where its block lies in the input, and the start of a
// walk that gives its canonical code again.
struct IsomerEntry {
  CodeDigest digest;
  std::uint64_t offset = 0;
  std::uint32_t length = 0;
  std::uint32_t start = 0;  // CodeStart::packed(), and kEmbeddedByLibrary when so

  // Set in `start` when the order read was not a plane embedding.
  static constexpr std::uint32_t kEmbeddedByLibrary = 0x80000000u;
};

enum class InputFormat { kGraphFile, kPlanarCode };

struct FileDigests {
  InputFormat format = InputFormat::kGraphFile;
  bool big_endian = false;                // planar code: its 2-byte form's entries are so
  std::vector<IsomerEntry> isomers;       // isomer k is isomers[k - 1]
  std::uint64_t embedded_by_library = 0;  // isomers whose order read was not a plane embedding
};

// Shapes the isomer of `neighbours` (three per vertex, from 1) and gives
// its entry for the block at `offset` of `length` bytes; false with the
// fault's words in `fault` for an isomer that has no canonical code.
bool digestNeighbours(const std::vector<std::int32_t>& neighbours, std::uint64_t offset,
                      std::uint32_t length, IsomerScratch& scratch, IsomerEntry& entry,
                      bool& embedded, std::string& fault);

}  // namespace kavenor::exact
