// What one task of the reading gives: the entries of a run of consecutive
// isomers of one input, or the fault that ends the input's reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "isomer_code/isomer_entry.h"
#include "isomer_code/isomer_shape.h"
#include "planar/planar_graph.h"

namespace kavenor::exact {

struct PieceFault {
  std::size_t index = 0;  // the isomer at fault, among the piece's (its entries come before it)
  std::string text;       // what is wrong with it, or the whole refusal
  bool whole = false;     // `text` is the whole refusal, not one isomer's fault
};

// The pieces of an input, in the order of the file, are its isomers.
struct Piece {
  std::vector<IsomerEntry> entries;
  std::uint64_t embedded = 0;  // entries embedded by the library
  std::optional<PieceFault> fault;
  bool done = false;  // digested (or skipped): its entries are final
};

// The scratch of one worker for one isomer after another.
struct DigestScratch {
  IsomerScratch isomer;
  planar::PlanarGraph graph;  // planar code, as decoded
  std::vector<std::int32_t> neighbours;
  std::string fault;
};

// Digests the isomer of scratch.neighbours, whose block begins at
// `offset`, into `piece`; false after setting the piece's fault when it
// has no canonical code.
bool digestInto(DigestScratch& scratch, std::uint64_t offset, Piece& piece);

}  // namespace kavenor::exact
