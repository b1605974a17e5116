/*
 * Turns one isomer's neighbour list into a 16-byte entry and keeps such entries in blocks of
 * 65536. digestNeighbours refuses what an entry's bit fields cannot hold, has the graph shaped,
 * then packs digest, offset and walk start. EntryTable::append copies entries in and never moves
 * those already stored.
 */
#include "isomer_code/isomer_entry.h"

#include <algorithm>

namespace kavenor::exact {

void EntryTable::append(const IsomerEntry* entries, std::size_t count) {
  for (std::size_t done = 0; done < count;) {
    const std::size_t within = size_ & kMask;
    if (within == 0 && (size_ >> kBits) == blocks_.size()) {
      blocks_.push_back(std::make_unique_for_overwrite<IsomerEntry[]>(kMask + 1));
    }
    const std::size_t part = std::min(count - done, kMask + 1 - within);
    std::copy(entries + done, entries + done + part, blocks_[size_ >> kBits].get() + within);
    done += part;
    size_ += part;
  }
}

void EntryTable::clear() {
  // The swap also gives back the pointer array's capacity, which blocks_.clear() would keep.
  std::vector<std::unique_ptr<IsomerEntry[]>>().swap(blocks_);
  size_ = 0;
}

bool digestNeighbours(const std::vector<std::int32_t>& neighbours, std::uint64_t offset,
                      IsomerScratch& scratch, IsomerEntry& entry, bool& embedded,
                      std::string& fault) {
  if (neighbours.empty()) {
    fault = "no records";
    return false;
  }
  if (neighbours.size() / 3 > IsomerEntry::kMostVertices || offset > IsomerEntry::kMostOffset) {
    fault = neighbours.size() / 3 > IsomerEntry::kMostVertices
                ? "more than " + std::to_string(IsomerEntry::kMostVertices) + " vertices"
                : "it begins past the first 4 TiB of the input";
    return false;
  }
  const Shape shape = shapeIsomer(neighbours, scratch);
  if (shape.fault != ShapeFault::kNone) {
    fault = faultText(shape.fault);
    if (!shape.detail.empty()) fault += " (" + shape.detail + ")";
    return false;
  }
  embedded = shape.embedded_by_library;
  const CodeStart start = scratch.coder.canonicalCode(scratch.graph, scratch.faces, scratch.code);
  entry.digest = digestOf(scratch.code).high;
  // From the top: 42 bits of offset, the embedding flag at bit 21, 21 bits of start. The limits
  // checked above keep the offset from losing high bits in the shift.
  entry.place = offset << IsomerEntry::kStartBits | start.packed() |
                (embedded ? IsomerEntry::kEmbeddedByLibrary : 0u);
  return true;
}

}  // namespace kavenor::exact
