// The check of a graph record's neighbours against the atom count.
#pragma once

#include <cstdint>

#include "records/record_source.h"

namespace kavenor {

// Stops the run (the neighbour stop, naming `isomer` and the unit and file
// of `graph`) when one of the neighbours buffer[1] to buffer[3] of a graph
// record lies outside 1 to `atoms`, naming the first such; returns
// otherwise. buffer[0] is the vertex number, which is not checked.
void requireNeighboursInRange(const std::int32_t (&buffer)[4], std::int32_t atoms,
                              std::int32_t isomer, const RecordSource& graph);

}  // namespace kavenor
