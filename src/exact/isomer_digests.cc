#include "exact/isomer_digests.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exact/digest_piece.h"
#include "exact/graph_file_shares.h"
#include "planar/graph_runs.h"
#include "planar/planar_code_reader.h"
#include "planar/planar_error.h"
#include "planar/planar_header.h"

namespace kavenor::exact {

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
constexpr std::size_t kSharesPerThread = 8;   // shares of a chunk read from the start, per worker
constexpr std::size_t kChunksPerWorker = 2;  // chunks of planar code held ahead, per worker
constexpr std::string_view kPlanarCodeMark = ">>planar_code";

using Work = std::function<void(DigestScratch&, ShareWindow&, Piece&)>;

// One piece of digesting, queued by a reader.
struct Task {
  int side = 0;
  std::size_t index = 0;  // of its piece among the side's
  Piece* piece = nullptr;
  Work work;
};

// Bytes of a graph file read from the start, held while their shares are
// digested.
struct Chunk {
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
  std::string_view view() const { return {data.get(), size}; }
};

// The buffers of one input's chunks of planar code, each used again once
// its chunk is digested, so that the reader does not take fresh pages for
// every chunk. Lifetime: the run's; it outlives every chunk it gives.
class ChunkBuffers {
 public:
  explicit ChunkBuffers(std::size_t size) : size_(size) {}

  std::size_t size() const { return size_; }

  // An empty chunk with room for `wanted` bytes: a buffer used before when
  // it fits one.
  std::shared_ptr<Chunk> take(std::size_t wanted) {
    const bool kept = wanted <= size_;
    auto chunk = std::make_unique<Chunk>();
    if (kept) {
      const std::lock_guard lock(mutex_);
      if (!free_.empty()) {
        chunk->data = std::move(free_.back());
        free_.pop_back();
      }
    }
    if (!chunk->data) chunk->data = std::make_unique_for_overwrite<char[]>(kept ? size_ : wanted);
    return std::shared_ptr<Chunk>(chunk.release(), [this, kept](Chunk* done) {
      if (kept) {
        const std::lock_guard lock(mutex_);
        try {
          free_.push_back(std::move(done->data));
        } catch (const std::bad_alloc&) {  // no room in the list: the buffer is freed
        }
      }
      delete done;
    });
  }

 private:
  std::size_t size_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<char[]>> free_;
};

// One input and what has been read of it.
struct Side {
  InputFile* input = nullptr;
  FileDigests digests;
  std::deque<Piece> pieces;      // in the order of the file; grows under the lock
  std::size_t unfinished = 0;    // pieces queued or being digested
  std::size_t first_fault = kNone;  // the first piece that holds a fault
  std::size_t collected = 0;        // pieces whose entries are in digests.isomers
  std::optional<ChunkBuffers> planar_buffers;  // planar code: its chunks' buffers
};

// One run of the reading over the inputs, on the workers of a pool. The
// first workers to come each take an input to read (role r reads input r);
// every worker digests the queued pieces, a reader too while its input has
// as many pieces ahead as it may hold. Lifetime: one call of run().
class DigestRun {
 public:
  DigestRun(const std::vector<InputFile*>& inputs, WorkerPool& pool, const ReadingPlan& plan)
      : pool_(pool), plan_(plan), sides_(inputs.size()) {
    for (std::size_t s = 0; s < inputs.size(); ++s) sides_[s].input = inputs[s];
    readers_ = static_cast<unsigned>(inputs.size());
  }

  std::vector<FileDigests> run() {
    pool_.run([this](unsigned) { serve(); });
    if (failure_) std::rethrow_exception(failure_);
    std::vector<FileDigests> result;
    for (Side& side : sides_) result.push_back(collect(side));
    return result;
  }

 private:
  struct Scratch {
    DigestScratch digest;
    ShareWindow window;
  };

  void serve() {
    Scratch scratch;
    while (true) {
      unsigned role = next_role_.load();
      while (role < sides_.size() && !next_role_.compare_exchange_weak(role, role + 1)) {
      }
      if (role < sides_.size()) {
        readRole(static_cast<int>(role), scratch);
        continue;
      }
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return !queue_.empty() || readers_ == 0; });
      if (queue_.empty()) return;
      runQueued(lock, scratch);
    }
  }

  // Pops the first queued task and runs it, the lock released meanwhile.
  void runQueued(std::unique_lock<std::mutex>& lock, Scratch& scratch) {
    Task task = std::move(queue_.front());
    queue_.pop_front();
    const bool skip = failure_ || sides_[0].first_fault != kNone ||
                      task.index > sides_[task.side].first_fault;
    lock.unlock();
    if (!skip) {
      try {
        task.work(scratch.digest, scratch.window, *task.piece);
      } catch (const InputRefusal& refusal) {
        task.piece->fault = PieceFault{task.piece->entries.size(), refusal.what(), true};
      } catch (...) {
        fail(lock);
      }
    }
    lock.lock();
    Side& side = sides_[task.side];
    --side.unfinished;
    task.piece->done = true;
    if (task.piece->fault) side.first_fault = std::min(side.first_fault, task.index);
    collectDone(side);
    changed_.notify_all();
  }

  // Under the lock: moves the entries of the pieces done at the front of
  // the side's into its table, in order, so that digested pieces do not
  // wait for the end; up to the first fault, which collect() reports.
  void collectDone(Side& side) {
    while (side.collected < side.pieces.size() && side.pieces[side.collected].done &&
           !side.pieces[side.collected].fault) {
      Piece& piece = side.pieces[side.collected];
      try {
        side.digests.isomers.append(piece.entries.data(), piece.entries.size());
      } catch (...) {  // no memory: the run ends with the failure
        if (!failure_) failure_ = std::current_exception();
        return;
      }
      ++side.collected;
      side.digests.embedded_by_library += piece.embedded;
      std::vector<IsomerEntry>().swap(piece.entries);
    }
  }

  void fail(std::unique_lock<std::mutex>& lock) {
    lock.lock();
    if (!failure_) failure_ = std::current_exception();
    lock.unlock();
  }

  // Whether the reading of input `s` is of no more use: a fault found in
  // it (or in the current input, whose refusal comes first), or a failure.
  bool stopped(int s) {
    const std::lock_guard lock(mutex_);
    return failure_ || sides_[0].first_fault != kNone || sides_[s].first_fault != kNone;
  }

  // Queues `work` for a new piece of input `s`; with `bounded`, first
  // digests queued pieces (or waits) while the input has as many pieces
  // ahead as it may hold.
  void submit(int s, Work work, bool bounded, std::size_t ahead, Scratch& scratch) {
    std::unique_lock lock(mutex_);
    Side& side = sides_[s];
    while (bounded && side.unfinished >= ahead) {
      if (!queue_.empty()) {
        runQueued(lock, scratch);
      } else {
        changed_.wait(lock);
      }
    }
    side.pieces.emplace_back();
    ++side.unfinished;
    queue_.push_back(Task{s, side.pieces.size() - 1, &side.pieces.back(), std::move(work)});
    changed_.notify_one();
  }

  // A piece that holds nothing but the fault that ends input `s`.
  void addFault(int s, PieceFault fault) {
    const std::lock_guard lock(mutex_);
    Side& side = sides_[s];
    side.pieces.emplace_back();
    side.pieces.back().fault = std::move(fault);
    side.pieces.back().done = true;
    side.first_fault = std::min(side.first_fault, side.pieces.size() - 1);
  }

  void readRole(int s, Scratch& scratch) {
    try {
      read(s, scratch);
    } catch (const InputRefusal& refusal) {
      addFault(s, PieceFault{0, refusal.what(), true});
    } catch (...) {
      std::unique_lock lock(mutex_, std::defer_lock);
      fail(lock);
    }
    const std::lock_guard lock(mutex_);
    --readers_;
    changed_.notify_all();
  }

  void read(int s, Scratch& scratch) {
    InputFile& input = *sides_[s].input;
    const InputFormat format = formatOf(input);
    sides_[s].digests.format = format;
    if (format == InputFormat::kPlanarCode) return readPlanarCode(s, scratch);
    if (input.readableByPlace() && !plan_.from_the_start) return readByPlace(s, scratch);
    readFromTheStart(s, scratch);
  }

  void readByPlace(int s, Scratch& scratch) {
    const InputFile& input = *sides_[s].input;
    const std::size_t share_bytes =
        plan_.share_bytes > 0 ? plan_.share_bytes
                              : shareBytesFor(input.sizeNow() * sides_.size(), pool_.size());
    for (const PlacedShare& share : placedShares(input, share_bytes)) {
      submit(s,
             [&input, share](DigestScratch& digest, ShareWindow& window, Piece& piece) {
               digestPlacedShare(input, share, window, digest, piece);
             },
             false, 0, scratch);
    }
  }

  // Reads a chunk: `carried` first, then up to plan_.chunk_bytes more;
  // sets `at_end` when the input ended.
  std::shared_ptr<Chunk> readChunk(InputFile& input, std::string_view carried, bool& at_end) {
    auto chunk = std::make_shared<Chunk>();
    const std::size_t wanted = carried.size() + std::max<std::size_t>(1, plan_.chunk_bytes);
    chunk->data = std::make_unique_for_overwrite<char[]>(wanted);
    fillChunk(input, *chunk, carried, wanted, at_end);
    return chunk;
  }

  // Puts `carried` into `chunk` (room for `wanted` bytes), then what the
  // input gives up to `wanted` bytes in all; sets `at_end` when it ended.
  static void fillChunk(InputFile& input, Chunk& chunk, std::string_view carried,
                        std::size_t wanted, bool& at_end) {
    std::copy(carried.begin(), carried.end(), chunk.data.get());
    chunk.size = carried.size();
    at_end = false;
    while (chunk.size < wanted) {
      const std::size_t part = input.readOn(chunk.data.get() + chunk.size, wanted - chunk.size);
      if (part == 0) {
        at_end = true;
        break;
      }
      chunk.size += part;
    }
  }

  // A graph file from the start (a pipe): chunk after chunk, each cut after
  // its last whole block into shares that the workers digest; the rest is
  // carried into the next chunk.
  void readFromTheStart(int s, Scratch& scratch) {
    InputFile& input = *sides_[s].input;
    const std::size_t shares_per_chunk = std::size_t{pool_.size()} * kSharesPerThread;
    bool at_end = false;
    std::shared_ptr<Chunk> chunk = readChunk(input, {}, at_end);
    std::size_t body = chunk->view().find('\n');  // where the first block begins
    while (body == std::string_view::npos && !at_end) {
      chunk = readChunk(input, chunk->view(), at_end);
      body = chunk->view().find('\n');
    }
    body = body == std::string_view::npos ? chunk->size : body + 1;
    std::uint64_t chunk_offset = 0;  // of the chunk's first byte in the input
    while (!stopped(s)) {
      const std::string_view bytes = chunk->view();
      const std::size_t cut = at_end ? bytes.size() : lastSeparatorEnd(bytes, body);
      if (cut == std::string_view::npos) {  // no whole block yet: read on
        chunk = readChunk(input, bytes, at_end);
        continue;
      }
      const std::string_view region = bytes.substr(body, cut - body);
      const std::size_t count =
          std::max<std::size_t>(1, std::min(shares_per_chunk, region.size() / 4096 + 1));
      const std::vector<std::size_t> starts = shareStarts(region, count);
      for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t to = k + 1 < starts.size() ? starts[k + 1] : region.size() + 1;
        submit(s,
               [chunk, region, base = chunk_offset + body, from = starts[k], to, first = k == 0,
                last = at_end](DigestScratch& digest, ShareWindow&, Piece& piece) {
                 digestShareBlocks(region, base, from, to, first, last, digest, piece);
               },
               true, 3 * shares_per_chunk, scratch);
      }
      if (at_end) return;
      chunk_offset += cut;
      body = 0;
      chunk = readChunk(input, bytes.substr(cut), at_end);
    }
  }

  // Planar code: the reader cuts it at graph boundaries (planar/graph_runs.h)
  // into chunks of whole graphs, which the workers decode, check and digest.
  void readPlanarCode(int s, Scratch& scratch) {
    Side& side = sides_[s];
    InputFile& input = *side.input;
    // The first chunk holds what the start is judged on.
    ChunkBuffers& buffers = side.planar_buffers.emplace(
        std::max(plan_.planar_chunk_bytes, planar::kContentScanLength));
    const std::size_t ahead = std::size_t{pool_.size()} * kChunksPerWorker + 2;
    bool at_end = false;
    const auto read = [&](std::string_view carried, std::size_t wanted) {
      std::shared_ptr<Chunk> next = buffers.take(wanted);
      fillChunk(input, *next, carried, wanted, at_end);
      return next;
    };
    std::shared_ptr<Chunk> chunk = read({}, buffers.size());
    planar::PlanarHeader header;
    try {
      header = planar::startOfPlanarCode(chunk->view());
    } catch (const planar::PlanarError& error) {
      addFault(s, PieceFault{0, planarFault(error)});
      return;
    }
    side.digests.big_endian = header.order == planar::ByteOrder::kBig;
    std::size_t body = header.length;  // where the chunk's graphs begin
    std::uint64_t chunk_offset = 0;    // of the chunk's first byte in the input
    std::uint64_t graphs = 0;          // before the chunk's
    while (!stopped(s)) {
      const std::string_view bytes = chunk->view().substr(body);
      const planar::GraphRun run = planar::wholeGraphs(bytes, header.order);
      const bool last = at_end || run.stuck;
      if (run.graphs == 0 && !last) {  // a graph longer than the chunk: read on
        chunk_offset += body;
        body = 0;
        chunk = read(bytes, bytes.size() + std::max(buffers.size(), bytes.size()));
        continue;
      }
      // The last chunk takes what follows its whole graphs too: the reader
      // refuses it where the reader of the whole input would.
      const std::size_t cut = last ? bytes.size() : run.end;
      if (cut > 0) {
        submit(s,
               [chunk, graphs_in = bytes.substr(0, cut), header, offset = chunk_offset + body,
                graphs, count = run.graphs](DigestScratch& digest, ShareWindow&, Piece& piece) {
                 digestPlanarChunk(planar::PlanarCodeReader(graphs_in, header, offset, graphs),
                                   count, digest, piece);
               },
               true, ahead, scratch);
      }
      if (last) return;
      graphs += run.graphs;
      chunk_offset += body + cut;
      body = 0;
      chunk = read(bytes.substr(cut), std::max(buffers.size(), bytes.size() - cut + 1));
    }
  }

  static std::string planarFault(const planar::PlanarError& error) {
    return "not valid planar code (byte " + std::to_string(error.offset()) + ": " +
           error.problem() + ")";
  }

  // Decodes, checks and digests the graphs that `reader` holds (`count`
  // whole ones, and at the input's end what follows them) into `piece`, up
  // to the first fault.
  static void digestPlanarChunk(planar::PlanarCodeReader reader, std::uint64_t count,
                                DigestScratch& digest, Piece& piece) {
    piece.entries.reserve(count);
    planar::PlanarGraph& graph = digest.graph;
    for (std::uint64_t at = reader.offset();; at = reader.offset()) {
      try {
        if (!reader.next(graph)) return;
      } catch (const planar::PlanarError& error) {
        piece.fault = PieceFault{piece.entries.size(), planarFault(error)};
        return;
      }
      if (const std::uint32_t v = planar::firstVertexNotOfDegree(graph, 3)) {
        piece.fault = PieceFault{piece.entries.size(),
                                 std::string(faultText(ShapeFault::kNotCubic)) + " (vertex " +
                                     std::to_string(v) + " has " +
                                     std::to_string(graph.degree(v)) + " neighbours)"};
        return;
      }
      digest.neighbours.assign(graph.neighbours.begin(), graph.neighbours.end());
      if (!digestInto(digest, at, piece)) return;
    }
  }

  // The digests of one input from its pieces; refuses on the first fault.
  static FileDigests collect(Side& side) {
    FileDigests digests = std::move(side.digests);
    for (std::size_t k = side.collected; k < side.pieces.size(); ++k) {
      Piece& piece = side.pieces[k];
      digests.isomers.append(piece.entries.data(), piece.entries.size());
      digests.embedded_by_library += piece.embedded;
      if (piece.fault) {
        const PieceFault& fault = *piece.fault;
        if (fault.whole) throw InputRefusal(fault.text);
        throw side.input->isomerRefusal(digests.isomers.size() + 1, fault.text);
      }
      std::vector<IsomerEntry>().swap(piece.entries);
    }
    return digests;
  }

  WorkerPool& pool_;
  const ReadingPlan plan_;
  std::vector<Side> sides_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Task> queue_;
  std::atomic<unsigned> next_role_{0};
  unsigned readers_ = 0;  // roles not finished
  std::exception_ptr failure_;
};

}  // namespace

InputFormat formatOf(InputFile& input) {
  const std::string_view start = input.start(planar::kContentScanLength);
  if (start.starts_with(kPlanarCodeMark) || planar::beginsAsPlanarCode(start)) {
    return InputFormat::kPlanarCode;
  }
  return InputFormat::kGraphFile;
}

std::pair<FileDigests, FileDigests> digestInputs(InputFile& current, InputFile& other,
                                                 WorkerPool& pool, const ReadingPlan& plan) {
  std::vector<FileDigests> both = DigestRun({&current, &other}, pool, plan).run();
  return {std::move(both[0]), std::move(both[1])};
}

FileDigests digestInput(InputFile& input, WorkerPool& pool, const ReadingPlan& plan) {
  return std::move(DigestRun({&input}, pool, plan).run()[0]);
}

}  // namespace kavenor::exact
