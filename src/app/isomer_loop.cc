#include "app/isomer_loop.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/progress_report.h"
#include "pipeline/ordered_pipeline.h"
#include "records/run_stop.h"
#include "records/string_sink.h"
#include "runtime/checked_array.h"
#include "runtime/routine_stack.h"
#include "runtime/worker_thread.h"
#include "spectra/adjacency_listing.h"
#include "spectra/fingerprint.h"
#include "spectra/fingerprint_file.h"
#include "spectra/fingerprint_scratch.h"
#include "spectra/graph_reader.h"
#include "spectra/solver_concurrency.h"
#include "spectra/spectrum.h"

namespace kavenor {
namespace {

void refuseTooFewAtoms(std::int32_t atoms) {
  if (atoms >= 1 && atoms < kFewestAtoms) {
    stopRunWithMessage(StopCode::kTooFewAtoms,
                       "atom count " + std::to_string(atoms) +
                           " is too small: a Fingerprint needs at least " +
                           std::to_string(kFewestAtoms) + " atoms");
  }
}

// An isomer read ahead, waiting to be computed or for its turn to be
// written. Its matrix travels as the storage indices of its entries 1.0,
// read straight from the graph block: every computing flow fills a matrix
// of its own, and the main flow fills the loop's matrix only to render the
// listing, so no matrix is written on one core and then on another.
struct Pending {
  explicit Pending(std::int32_t atoms) { ones.reserve(3 * extentOf(atoms)); }
  std::vector<std::uint32_t> ones;
  double fingerprint = 0.0;
};

// Records rendered in memory, to be compared with a file's.
class RenderedRecords : public RecordSink {
 public:
  const std::string& text() const { return text_; }

 protected:
  void emit(std::string_view bytes) override { text_.append(bytes); }

 private:
  std::string text_;
};

// Isomers in flight per computing flow: enough for the workers to go on
// while the main flow is held up for a while, computing or descheduled.
constexpr std::size_t kPendingPerFlow = 16;

// The widest batch of isomers a flow computes at once.
constexpr std::size_t kMostLanes = 8;

}  // namespace

// The loop's isomers as pipeline items.
class IsomerStages : public PipelineStages {
 public:
  // Places for `workers` worker threads and the main flow, and for
  // `outside` isomers out at flows of other processes eight times over:
  // the flows go on while the oldest isomer is still out (each place holds
  // 12 bytes per atom).
  //
  // The main flow's own buffers for writing are had first, before any
  // worker takes memory: a worker can be left out, the main flow's buffers
  // cannot, so more memory never ends a run that less memory let through.
  IsomerStages(IsomerLoop& loop, unsigned workers, std::size_t outside) : loop_(loop) {
    reserveWriting();
    places_ = kPendingPerFlow * (workers + 1) + 8 * outside;
    pending_.reserve(places_);
    for (std::size_t p = 0; p < places_; ++p) pending_.emplace_back(loop.atoms_);
    scratch_.reserve(workers + 1);
  }

  std::size_t places() const { return places_; }

  void read(std::int64_t number, std::size_t place) override {
    const auto isomer = static_cast<std::int32_t>(number) + loop_.done_;
    Pending& pending = pending_[place];
    loop_.reader_.readGraphBlockOnes(loop_.graph_, loop_.atoms_, isomer, pending.ones);
  }

  // The main flow's buffers (flow 0) must be had; a worker without them is
  // not started.
  bool prepareFlow(unsigned flow) override {
    try {
      scratch_.emplace_back(loop_.atoms_);
    } catch (const RunStop& stop) {
      if (flow == 0 || stop.code() != StopCode::kOutOfMemory) throw;
      return false;
    } catch (const std::bad_alloc&) {
      if (flow == 0) throw;
      return false;
    }
    return true;
  }

  void compute(std::size_t place, unsigned flow) override {
    Pending& pending = pending_[place];
    pending.fingerprint = scratch_[flow].fingerprintOf(pending.ones);
  }

  // The workers' batches, as wide as the widest lanes; each flow computes
  // them as wide as its own scratch (FingerprintScratch::batchSize()).
  std::size_t batchSize() const override { return kMostLanes; }

  void computeBatch(std::span<const std::size_t> places, unsigned flow) override {
    double fingerprints[kMostLanes];
    FingerprintScratch& scratch = scratch_[flow];
    for (std::size_t first = 0; first < places.size(); first += scratch.batchSize()) {
      const std::size_t count = std::min(scratch.batchSize(), places.size() - first);
      auto onesOf = [&](std::size_t k) {
        return std::span<const std::uint32_t>(pending_[places[first + k]].ones);
      };
      scratch.fingerprintsOf(count, onesOf, fingerprints);
      for (std::size_t k = 0; k < count; ++k) {
        pending_[places[first + k]].fingerprint = fingerprints[k];
      }
    }
  }

  // For the flows outside: the ones of the isomer at `place`, and where
  // its Fingerprint goes.
  std::span<const std::uint32_t> onesAt(std::size_t place) const { return pending_[place].ones; }
  void setFingerprint(std::size_t place, double fingerprint) {
    pending_[place].fingerprint = fingerprint;
  }

  void write(std::int64_t number, std::size_t place) override {
    const auto isomer = static_cast<std::int32_t>(number) + loop_.done_;
    Pending& pending = pending_[place];
    if (loop_.listing_ != nullptr) {
      fillFromOnes(loop_.matrix_, pending.ones);
      writeAdjacencyListing(*loop_.listing_, isomer, loop_.atoms_, loop_.matrix_, row_);
    }
    loop_.table_[static_cast<std::size_t>(isomer - 1)] = pending.fingerprint;
    writeFingerprintRecord(loop_.console_, loop_.results_, isomer, pending.fingerprint);
    loop_.progress_->written(isomer);
  }

 private:
  // Room for a listing block and a Fingerprint record in every sink that
  // write() uses.
  void reserveWriting() {
    constexpr std::size_t kRecordRoom = kFreeFormLineLength + 2;
    loop_.console_.reserve(kRecordRoom, 0);
    loop_.results_.reserve(kRecordRoom, 0);
    if (loop_.listing_ == nullptr) return;
    loop_.listing_->reserve(listingRecordBytes(loop_.atoms_),
                            static_cast<std::size_t>(adjacencyListingLength(loop_.atoms_)));
    row_.reserve(static_cast<std::size_t>(loop_.atoms_));
  }

  IsomerLoop& loop_;
  std::string row_;  // a listing row, built in place
  std::size_t places_ = 0;
  std::vector<Pending> pending_;
  std::vector<FingerprintScratch> scratch_;  // the main flow's, then one per worker
};

// The pipeline's isomers as the flows outside this process take them.
class PipelineFeed : public IsomerFeed {
 public:
  PipelineFeed(OrderedPipeline& pipeline, IsomerStages& stages)
      : pipeline_(pipeline), stages_(stages) {}

  FeedClaim claim(std::span<ClaimedIsomer> out, std::chrono::microseconds patience) override {
    OrderedPipeline::Taken taken = pipeline_.takeItems(out.size(), patience);
    for (std::size_t i = 0; i < taken.count; ++i) {
      const std::int64_t number = taken.first + static_cast<std::int64_t>(i);
      out[i] = {number, stages_.onesAt(pipeline_.placeOf(number))};
    }
    return {taken.count, taken.closed};
  }

  void finish(std::int64_t number, double fingerprint) override {
    stages_.setFingerprint(pipeline_.placeOf(number), fingerprint);
    pipeline_.finishItem(number);
  }

  void fail(std::string_view reason) override {
    pipeline_.abandon(std::make_exception_ptr(
        RunStop(StopCode::kComputeRankLost,
                "a compute rank of the job was lost: " + std::string(reason), std::nullopt,
                "")));
  }

 private:
  OrderedPipeline& pipeline_;
  IsomerStages& stages_;
};

IsomerLoop::IsomerLoop(RecordSource& graph, RecordSink* listing, RecordSink& console,
                       RecordSink& results, std::int32_t atoms, AdjacencyMatrix& matrix,
                       std::span<double> spectrum, std::span<double> table,
                       OutsideFlows* outside)
    : graph_(graph),
      listing_(listing),
      console_(console),
      results_(results),
      atoms_(atoms),
      matrix_(matrix),
      spectrum_(spectrum),
      table_(table),
      outside_(outside) {}

// Reads through the same reader as the pipeline, so that a stop's report
// lists the same routines. Isomers are read, computed and written a batch at
// a time (as wide as the processor's widest lanes, one where the batch's
// memory cannot be had); a stop in reading comes after the records of the
// isomers before it, as in the pipeline.
void IsomerLoop::runInOneFlow() {
  std::optional<SpectrumBatch> batch = fingerprintBatch(atoms_);
  const std::size_t lanes = batch ? static_cast<std::size_t>(batch->lanes()) : 1;
  std::vector<std::vector<std::uint32_t>> ones(lanes);
  double fingerprints[kMostLanes];
  for (std::size_t next = static_cast<std::size_t>(done_) + 1; next <= table_.size();) {
    std::size_t count = 0;
    std::exception_ptr stop;
    RoutineSnapshot stop_routines;
    for (; count < lanes && next + count <= table_.size(); ++count) {
      try {
        reader_.readGraphBlockOnes(graph_, atoms_, static_cast<std::int32_t>(next + count),
                                   ones[count]);
      } catch (...) {
        stop = std::current_exception();
        stop_routines = RoutineStack::takeUnwound();
        break;
      }
    }
    if (count > 1) {
      for (std::size_t k = 0; k < count; ++k) batch->setOnes(static_cast<int>(k), ones[k]);
      batch->compute(static_cast<int>(count));
    }
    for (std::size_t k = 0; k < count; ++k) {
      const auto isomer = static_cast<std::int32_t>(next + k);
      fillFromOnes(matrix_, ones[k]);
      if (listing_ != nullptr) writeAdjacencyListing(*listing_, isomer, atoms_, matrix_);
      if (count > 1) {
        batch->spectrum(static_cast<int>(k), spectrum_);
        fingerprints[k] = fingerprintOfSpectrum(spectrum_.first(extentOf(atoms_)));
      } else {
        fingerprints[k] = computeInMatrix();
      }
      table_[isomer - 1] = fingerprints[k];
      writeFingerprintRecord(console_, results_, isomer, fingerprints[k]);
      progress_->written(isomer);
    }
    if (stop) {
      RoutineStack::restoreUnwound(stop_routines);
      std::rethrow_exception(stop);
    }
    next += count;
  }
}

double IsomerLoop::computeInMatrix() {
  CheckedArray<double> workspace = solverWorkspace(atoms_);
  return computeFingerprint(matrix_, atoms_, spectrum_, workspace.span());
}

void IsomerLoop::skipDone(std::int32_t done, const DoneCheck& check) {
  ActiveRoutine active("app");
  refuseTooFewAtoms(atoms_);
  std::vector<std::uint32_t> ones;
  for (std::int32_t isomer = 1; isomer <= done; ++isomer) {
    reader_.readGraphBlockOnes(graph_, atoms_, isomer, ones);
    if (isomer != 1 && isomer != done) continue;
    fillFromOnes(matrix_, ones);
    RenderedRecords block;
    if (listing_ != nullptr) writeAdjacencyListing(block, isomer, atoms_, matrix_);
    RenderedRecords record;
    record.writeFreeForm({isomer, computeInMatrix()});
    check(isomer, record.text(), block.text());
  }
  done_ = done;
}

void IsomerLoop::run(unsigned workers) {
  ActiveRoutine active("app");
  const std::size_t remaining = table_.size() - static_cast<std::size_t>(done_);
  if (remaining == 0) return;
  refuseTooFewAtoms(atoms_);
  ProgressReport progress(static_cast<std::int32_t>(table_.size()), done_);
  progress_ = &progress;
  struct Forget {
    ProgressReport*& progress;
    ~Forget() { progress = nullptr; }
  } forget{progress_};
  const std::int64_t outside =
      outside_ != nullptr && atoms_ >= kFewestAtoms ? outside_->capacity(atoms_) : 0;
  if ((workers < 2 && outside == 0) || atoms_ < kFewestAtoms || remaining < 2) {
    runInOneFlow();
    return;
  }
  // Without a worker to be had the run goes on in one flow, with the same
  // output; only the one flow's own memory is then a must.
  std::optional<IsomerStages> stages;
  std::optional<OrderedPipeline> pipeline;
  try {
    stages.emplace(*this, workers, static_cast<std::size_t>(outside));
    pipeline.emplace(*stages, static_cast<std::int64_t>(remaining), stages->places(),
                     workers);
  } catch (const RunStop& stop) {
    if (stop.code() != StopCode::kOutOfMemory) throw;
  } catch (const std::bad_alloc&) {
  }
  if (!pipeline || (pipeline->workers() == 0 && outside == 0)) {
    pipeline.reset();
    stages.reset();
    runInOneFlow();
    return;
  }
  if (outside == 0) {
    pipeline->run();
    return;
  }
  PipelineFeed feed(*pipeline, *stages);
  if (outside_->start(feed, atoms_)) {
    runWithOutside(*pipeline);
    return;
  }
  // Outside flows that cannot start leave this process to compute alone.
  outside_->close();
  if (pipeline->workers() > 0) {
    pipeline->run();
    return;
  }
  pipeline.reset();
  stages.reset();
  runInOneFlow();
}

// The outside flows take isomers while the pipeline runs and are closed
// before it goes, also at a stop.
void IsomerLoop::runWithOutside(OrderedPipeline& pipeline) {
  try {
    pipeline.run();
  } catch (...) {
    outside_->close();
    throw;
  }
  outside_->close();
}

}  // namespace kavenor
