/*
 * Turns a planar code input into the digests of its graphs, in file order. One loop decodes graph
 * after graph into a batch, and a full batch is digested by several workers before decoding goes
 * on. Results and refusals are then taken in order on the calling thread, so the number of isomers
 * already stored gives the number of the next one. Whatever stops the decoding first flushes the
 * pending batch, because a fault in an earlier graph must be the one reported.
 */
#include "exact/planar_code_digests.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>

#include "runtime/worker_pool.h"
#include "planar/byte_source.h"
#include "planar/planar_code_reader.h"
#include "planar/planar_error.h"

namespace kavenor::exact {

namespace {

// Bounds the memory held: at most this many decoded graphs wait before they are digested.
constexpr std::size_t kBatchGraphs = 16384;

// Gives the bytes already read first, then the rest of the input.
class HeldThenInput final : public planar::ByteSource {
 public:
  HeldThenInput(std::string held, InputFile& input) : held_(std::move(held)), input_(input) {}
  // A call never mixes the two sources: at the seam it returns fewer bytes than asked, and the
  // next call goes on from the input.
  std::size_t read(char* into, std::size_t capacity) override {
    if (at_ < held_.size()) {
      const std::size_t part = std::min(capacity, held_.size() - at_);
      std::memcpy(into, held_.data() + at_, part);
      at_ += part;
      return part;
    }
    return input_.readOn(into, capacity);
  }

 private:
  std::string held_;
  std::size_t at_ = 0;
  InputFile& input_;
};

// The neighbours of a cubic graph, or the first vertex of another degree.
std::uint32_t cubicNeighbours(const planar::PlanarGraph& graph,
                              std::vector<std::int32_t>& neighbours) {
  neighbours.clear();
  if (const std::uint32_t v = planar::firstVertexNotOfDegree(graph, 3)) return v;
  neighbours.assign(graph.neighbours.begin(), graph.neighbours.end());
  return 0;
}

// Graphs read but not yet digested, with where each lies in the input.
struct Batch {
  std::vector<std::vector<std::int32_t>> neighbours;
  std::vector<std::uint64_t> offsets;
  std::vector<std::uint32_t> lengths;
  // Once set, the next digestBatch throws, so it is never cleared.
  std::optional<std::string> not_cubic;  // the fault of the graph after the last one held
};

// Appends the batch to the digests and empties it, or throws for its first faulty graph.
void digestBatch(Batch& batch, unsigned threads, const InputFile& input, FileDigests& digests) {
  const std::size_t count = batch.neighbours.size();
  std::vector<IsomerEntry> entries(count);
  std::vector<std::string> faults(count);
  // Not a vector of bool, whose packed bits would make workers writing neighbouring elements race.
  std::vector<char> embedded(count, 0);
  // Small batches get fewer slices: 100 graphs on 8 threads give 100 / 64 + 1 = 2, of 50 each. An
  // empty batch still gets one slice, which does nothing.
  const unsigned slices = std::max(1u, std::min<unsigned>(threads, count / 64 + 1));
  std::atomic<unsigned> next{0};  // the next slice of the batch to digest
  WorkerPool(slices).run([&](unsigned) {
    IsomerScratch scratch;
    for (unsigned t; (t = next++) < slices;) {
      // The end of slice t is the start of slice t + 1, so the slices leave no gap and workers
      // write to separate elements without a lock.
      for (std::size_t k = count * t / slices; k < count * (t + 1) / slices; ++k) {
        bool by_library = false;
        if (!digestNeighbours(batch.neighbours[k], batch.offsets[k], batch.lengths[k], scratch,
                              entries[k], by_library, faults[k]) && faults[k].empty()) {
          // The loop below looks only at the text, so a failure without one needs some.
          faults[k] = "no canonical code";
        }
        embedded[k] = by_library;
      }
    }
  });
  for (std::size_t k = 0; k < count; ++k) {
    if (!faults[k].empty()) {
      throw input.isomerRefusal(digests.isomers.size() + 1, faults[k]);
    }
    digests.isomers.push_back(entries[k]);
    digests.embedded_by_library += embedded[k];
  }
  if (batch.not_cubic) {
    throw input.isomerRefusal(digests.isomers.size() + 1, *batch.not_cubic);
  }
  batch.neighbours.clear();
  batch.offsets.clear();
  batch.lengths.clear();
}

}  // namespace

FileDigests digestPlanarCode(InputFile& input, std::string start, unsigned threads) {
  FileDigests digests;
  digests.format = InputFormat::kPlanarCode;
  HeldThenInput source(std::move(start), input);
  planar::PlanarCodeReader reader(source);
  planar::PlanarGraph graph;
  Batch batch;
  std::uint64_t previous = 0;
  bool first = true;
  while (true) {
    bool more = false;
    try {
      more = reader.next(graph);
    } catch (const planar::PlanarError& error) {
      // Throws by itself if a graph before the broken one is at fault.
      digestBatch(batch, threads, input, digests);
      throw input.isomerRefusal(error.graph(), "not valid planar code (byte " +
                                                   std::to_string(error.offset()) + ": " +
                                                   error.problem() + ")");
    } catch (const planar::SourceError& error) {
      throw InputRefusal(input.shownName() + ": " + error.what);
    }
    if (first) {
      first = false;
      // Graphs are placed from the end of the header: with 15 header bytes and the reader then at
      // 115, the first graph has offset 15 and length 100.
      previous = reader.header().length;
      digests.header.resize(previous);
      input.readAt(0, digests.header.data(), digests.header.size());
    }
    if (!more) break;
    std::vector<std::int32_t> neighbours;
    if (const std::uint32_t v = cubicNeighbours(graph, neighbours)) {
      batch.not_cubic = std::string(faultText(ShapeFault::kNotCubic)) + " (vertex " +
                        std::to_string(v) + " has " + std::to_string(graph.degree(v)) +
                        " neighbours)";
      // Does not return: it throws for an earlier fault or for this graph.
      digestBatch(batch, threads, input, digests);
    }
    batch.neighbours.push_back(std::move(neighbours));
    batch.offsets.push_back(previous);
    batch.lengths.push_back(static_cast<std::uint32_t>(reader.offset() - previous));
    previous = reader.offset();
    if (batch.neighbours.size() == kBatchGraphs) digestBatch(batch, threads, input, digests);
  }
  digestBatch(batch, threads, input, digests);
  return digests;
}

bool planarBlockNeighbours(const std::string& header, std::string_view block,
                           std::vector<std::int32_t>& neighbours) {
  const std::string bytes = header + std::string(block);
  planar::MemorySource source(bytes);
  planar::PlanarCodeReader reader(source, 64);
  planar::PlanarGraph graph;
  try {
    if (!reader.next(graph)) return false;
    planar::PlanarGraph after;
    // A second graph means the block held more than one.
    if (reader.next(after)) return false;
  } catch (const planar::PlanarError&) {
    return false;
  }
  return cubicNeighbours(graph, neighbours) == 0;
}

}  // namespace kavenor::exact
