// What is kept of each isomer of an input after its one reading: 16 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "isomer_code/code_digest.h"
#include "isomer_code/isomer_shape.h"

namespace kavenor::exact {

// 64 bits of its code's digest (a candidate only: the codes decide), where
// its block begins in the input, and the start of a walk that gives its
// canonical code again.
struct IsomerEntry {
  static constexpr int kStartBits = 22;
  // In the start: the order read was not a plane embedding.
  static constexpr std::uint32_t kEmbeddedByLibrary = 1u << (kStartBits - 1);
  static constexpr std::uint32_t kMostStart = kEmbeddedByLibrary - 1;  // of CodeStart::packed()
  static constexpr std::uint64_t kMostOffset = (std::uint64_t{1} << (64 - kStartBits)) - 1;
  // The largest isomer an entry holds: a start's dart below 3n.
  static constexpr std::uint32_t kMostVertices = (kMostStart + 1) / 6;

  std::uint64_t digest = 0;
  std::uint64_t place = 0;  // offset << kStartBits | start

  std::uint64_t offset() const { return place >> kStartBits; }
  std::uint32_t start() const { return static_cast<std::uint32_t>(place) & kMostStart; }
  bool embeddedByLibrary() const { return (place & kEmbeddedByLibrary) != 0; }
};

enum class InputFormat { kGraphFile, kPlanarCode };

// The entries of one input, isomer k at k - 1, kept in blocks, so that
// growing never holds twice the table. Lifetime: the entries live until
// clear() or the table's end.
class EntryTable {
 public:
  std::size_t size() const { return size_; }
  const IsomerEntry& operator[](std::size_t k) const { return blocks_[k >> kBits][k & kMask]; }
  IsomerEntry& operator[](std::size_t k) { return blocks_[k >> kBits][k & kMask]; }
  // Appends `count` entries; std::bad_alloc without the memory.
  void append(const IsomerEntry* entries, std::size_t count);
  // Frees every entry.
  void clear();

 private:
  static constexpr int kBits = 16;
  static constexpr std::size_t kMask = (std::size_t{1} << kBits) - 1;
  std::vector<std::unique_ptr<IsomerEntry[]>> blocks_;
  std::size_t size_ = 0;
};

struct FileDigests {
  InputFormat format = InputFormat::kGraphFile;
  bool big_endian = false;                // planar code: its 2-byte form's entries are so
  EntryTable isomers;                     // isomer k is isomers[k - 1]
  std::uint64_t embedded_by_library = 0;  // isomers whose order read was not a plane embedding
};

// Shapes the isomer of `neighbours` (three per vertex, from 1) and gives
// its entry for the block at `offset`; false with the fault's words in
// `fault` for an isomer that has no canonical code (or is beyond what an
// entry holds: more than kMostVertices vertices, or past kMostOffset).
bool digestNeighbours(const std::vector<std::int32_t>& neighbours, std::uint64_t offset,
                      IsomerScratch& scratch, IsomerEntry& entry, bool& embedded,
                      std::string& fault);

}  // namespace kavenor::exact
