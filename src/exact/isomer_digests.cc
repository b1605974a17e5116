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
#include <string>
#include <string_view>
#include <vector>

#include "exact/digest_piece.h"
#include "exact/graph_file_shares.h"
#include "planar/byte_source.h"
#include "planar/planar_code_reader.h"
#include "planar/planar_error.h"
#include "planar/planar_header.h"

namespace kavenor::exact {

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
constexpr std::size_t kSharesPerThread = 8;   // shares of a chunk read from the start, per worker
constexpr std::size_t kBatchesPerWorker = 2;  // planar code batches held ahead, per worker
constexpr std::string_view kPlanarCodeMark = ">>planar_code";

using Work = std::function<void(DigestScratch&, ShareWindow&, Piece&)>;

// One piece of digesting, queued by a reader.
struct Task {
  int side = 0;
  std::size_t index = 0;  // of its piece among the side's
  Piece* piece = nullptr;
  Work work;
};

// One input and what has been read of it.
struct Side {
  InputFile* input = nullptr;
  FileDigests digests;
  std::deque<Piece> pieces;      // in the order of the file; grows under the lock
  std::size_t unfinished = 0;    // pieces queued or being digested
  std::size_t first_fault = kNone;  // the first piece that holds a fault
  std::size_t collected = 0;        // pieces whose entries are in digests.isomers
};

// Gives the bytes of an input from where it was opened, in order.
class InputSource final : public planar::ByteSource {
 public:
  explicit InputSource(InputFile& input) : input_(input) {}
  std::size_t read(char* into, std::size_t capacity) override {
    return input_.readOn(into, capacity);
  }

 private:
  InputFile& input_;
};

// Bytes of a graph file read from the start, held while their shares are
// digested.
struct Chunk {
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
  std::string_view view() const { return {data.get(), size}; }
};

// Graphs of planar code decoded but not yet digested: the neighbours of
// graph k are neighbours[ends[k - 1], ends[k]).
struct PlanarBatch {
  std::vector<std::int32_t> neighbours;
  std::vector<std::size_t> ends;
  std::vector<std::uint64_t> offsets;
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
    std::copy(carried.begin(), carried.end(), chunk->data.get());
    chunk->size = carried.size();
    at_end = false;
    while (chunk->size < wanted) {
      const std::size_t part = input.readOn(chunk->data.get() + chunk->size, wanted - chunk->size);
      if (part == 0) {
        at_end = true;
        break;
      }
      chunk->size += part;
    }
    return chunk;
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

  // Planar code: graph after graph decoded and checked in order, handed to
  // the workers a batch at a time.
  void readPlanarCode(int s, Scratch& scratch) {
    Side& side = sides_[s];
    InputFile& input = *side.input;
    InputSource source(input);
    planar::PlanarCodeReader reader(source);
    planar::PlanarGraph graph;
    auto batch = std::make_shared<PlanarBatch>();
    const std::size_t ahead = std::size_t{pool_.size()} * kBatchesPerWorker + 2;
    const auto hand = [&] {
      if (batch->ends.empty()) return;
      submit(s,
             [batch](DigestScratch& digest, ShareWindow&, Piece& piece) {
               digestPlanarBatch(*batch, digest, piece);
             },
             true, ahead, scratch);
      batch = std::make_shared<PlanarBatch>();
    };
    std::uint64_t previous = 0;
    bool first = true;
    while (true) {
      bool more = false;
      try {
        more = reader.next(graph);
      } catch (const planar::PlanarError& error) {
        hand();
        addFault(s, PieceFault{0, "not valid planar code (byte " + std::to_string(error.offset()) +
                                      ": " + error.problem() + ")"});
        return;
      } catch (const planar::SourceError& error) {
        hand();
        addFault(s, PieceFault{0, input.shownName() + ": " + error.what, true});
        return;
      }
      if (first) {
        first = false;
        previous = reader.header().length;
        side.digests.big_endian = reader.header().order == planar::ByteOrder::kBig;
      }
      if (!more) break;
      if (const std::uint32_t v = planar::firstVertexNotOfDegree(graph, 3)) {
        hand();
        addFault(s, PieceFault{0, std::string(faultText(ShapeFault::kNotCubic)) + " (vertex " +
                                      std::to_string(v) + " has " +
                                      std::to_string(graph.degree(v)) + " neighbours)"});
        return;
      }
      batch->neighbours.insert(batch->neighbours.end(), graph.neighbours.begin(),
                               graph.neighbours.end());
      batch->ends.push_back(batch->neighbours.size());
      batch->offsets.push_back(previous);
      previous = reader.offset();
      if (batch->neighbours.size() >= plan_.batch_neighbours) {
        hand();
        if (stopped(s)) return;
      }
    }
    hand();
  }

  static void digestPlanarBatch(const PlanarBatch& batch, DigestScratch& digest, Piece& piece) {
    piece.entries.reserve(batch.ends.size());
    for (std::size_t k = 0, begin = 0; k < batch.ends.size(); begin = batch.ends[k++]) {
      digest.neighbours.assign(batch.neighbours.begin() + static_cast<std::ptrdiff_t>(begin),
                               batch.neighbours.begin() + static_cast<std::ptrdiff_t>(batch.ends[k]));
      if (!digestInto(digest, batch.offsets[k], piece)) return;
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
