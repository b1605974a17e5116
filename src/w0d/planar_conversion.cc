/*
 * Pulls graphs one at a time from a PlanarCodeReader, refuses the first that is not cubic and
 * tallies those before it; a conversion also renders each graph straight into the output's buffer.
 * The degree check comes before writing and counting, so a refused graph leaves neither text nor
 * count.
 */
#include "w0d/planar_conversion.h"

#include <algorithm>
#include <string>

#include "planar/planar_code_reader.h"
#include "planar/planar_error.h"
#include "w0d/graph_text.h"

namespace kavenor {
namespace {

// Throws for a graph with a vertex of another degree than 3.
void requireCubic(const planar::PlanarCodeReader& reader, const planar::PlanarGraph& graph) {
  if (graph.regular(3)) return;
  const std::uint32_t v = planar::firstVertexNotOfDegree(graph, 3);
  const std::uint32_t degree = graph.degree(v);
  throw planar::PlanarError(reader.graphsRead(), reader.entryOffset(graph, v, 0),
                            "vertex " + std::to_string(v) + " has " + std::to_string(degree) +
                                (degree == 1 ? " neighbour" : " neighbours") +
                                ", not 3: kavenor reads three neighbours an atom");
}

void convertEach(planar::PlanarCodeReader& reader, WholeIsomerOutput& output,
                 GraphCounts& counts, const GraphProgress& progress) {
  planar::PlanarGraph graph;
  while (reader.next(graph)) {
    requireCubic(reader, graph);
    // The bound is generous and wholeUpTo() takes the real end: 60 cubic vertices reserve (60 +
    // 180) * 12 + 2 = 2882 bytes but fill 60 * 16 + 2 = 962.
    char* text = output.room(isomerTextBound(graph));
    output.wholeUpTo(writeIsomerText(graph, text));
    // Counted only once wholeUpTo() has returned: if that throws OutputError, this graph stays out
    // of the total.
    counts.add(graph.vertexCount());
    if (progress) progress(counts);
  }
}

}  // namespace

void convertPlanarCode(planar::ByteSource& input, WholeIsomerOutput& output, GraphCounts& counts,
                       const GraphProgress& progress) {
  char* header = output.room(kGraphFileHeader.size());
  output.wholeUpTo(std::copy(kGraphFileHeader.begin(), kGraphFileHeader.end(), header));
  planar::PlanarCodeReader reader(input);
  try {
    convertEach(reader, output, counts, progress);
  } catch (const planar::PlanarError&) {
    // Puts out the isomers still gathered, so that text and counts agree when the error leaves. If
    // this flush fails, its OutputError leaves instead.
    output.flush();
    throw;
  } catch (const planar::SourceError&) {
    output.flush();
    throw;
  }
  output.flush();
}

void countPlanarCode(planar::ByteSource& input, GraphCounts& counts,
                     const GraphProgress& progress) {
  planar::PlanarCodeReader reader(input);
  planar::PlanarGraph graph;
  while (reader.next(graph)) {
    requireCubic(reader, graph);
    counts.add(graph.vertexCount());
    if (progress) progress(counts);
  }
}

}  // namespace kavenor
