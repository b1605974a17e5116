// The converter's two runs over planar code: to the graph-file text, and
// the count alone. Both check every graph as the reader does
// (planar_code_reader.h) and also that every vertex has three neighbours,
// which is what kavenor reads an atom.
#pragma once

#include <functional>

#include "planar/byte_source.h"
#include "w0d/graph_counts.h"
#include "w0d/whole_isomer_output.h"

namespace kavenor {

// Called after each graph with the counts so far (a progress request's
// answer); may be empty.
using GraphProgress = std::function<void(const GraphCounts&)>;

// Writes the graph-file header and then each graph of `input` as an
// isomer to `output`, and counts the graphs in `counts` as they are
// written. Throws planar::PlanarError for input that is not whole, valid
// planar code of cubic graphs (a vertex of another degree is named with
// the byte offset of its list), planar::SourceError when the input cannot
// be read, OutputError when the output cannot be written. Before a
// PlanarError or SourceError leaves, every whole isomer before the fault
// is written, so the output ends after the last whole isomer.
void convertPlanarCode(planar::ByteSource& input, WholeIsomerOutput& output, GraphCounts& counts,
                       const GraphProgress& progress = {});

// The same checks without text: counts the graphs of `input` in `counts`.
void countPlanarCode(planar::ByteSource& input, GraphCounts& counts,
                     const GraphProgress& progress = {});

}  // namespace kavenor
