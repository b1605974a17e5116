/*
 * Takes the isomers of a graph file through reading, computing and writing, on several flows or on
 * one. run first tries runInParallel, which returns false only before anything is read, so that
 * runAlone can start at the same isomer. In a resumed job skipTo comes before run and moves the
 * shared reader and skipped_ past isomers already on file. Outside flows reach the pipeline
 * through PipelineFeed, which turns item numbers into places.
 */
#include "app/isomer_loop.h"

#include <chrono>
#include <exception>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/isomer_stages.h"
#include "app/progress_report.h"
#include "pipeline/ordered_pipeline.h"
#include "records/run_stop.h"
#include "records/string_sink.h"
#include "runtime/routine_stack.h"
#include "spectra/adjacency_listing.h"
#include "spectra/adjacency_matrix.h"
#include "spectra/fingerprint.h"

namespace kavenor {
namespace {

// Counts of zero or less pass here; run then leaves them to the one flow, as its parallel branch
// asks for kFewestAtoms.
void refuseTooFewAtoms(std::int32_t atoms) {
  if (atoms >= 1 && atoms < kFewestAtoms) {
    stopRunWithMessage(StopCode::kTooFewAtoms,
                       "atom count " + std::to_string(atoms) +
                           " is too small: a Fingerprint needs at least " +
                           std::to_string(kFewestAtoms) + " atoms");
  }
}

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
    // The value goes in first, because a finished item may be written at once.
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

// Runs the pipeline while the outside flows take isomers, and closes them
// before it goes, also at a stop.
void runWithOutside(OrderedPipeline& pipeline, OutsideFlows& outside) {
  try {
    pipeline.run();
  } catch (...) {
    // The flows hold a feed that refers to the pipeline and the stages, and the caller destroys
    // those as the stop unwinds.
    outside.close();
    throw;
  }
  outside.close();
}

}  // namespace

IsomerLoop::IsomerLoop(const IsomerFiles& files, RunArrays& arrays, OutsideFlows* outside)
    : files_(files), arrays_(arrays), outside_(outside) {}

IsomerLoop::Recomputed IsomerLoop::skipTo(std::int32_t isomer) {
  ActiveRoutine active("app");
  refuseTooFewAtoms(arrays_.atoms);
  std::vector<std::uint32_t> ones;
  // Skipped blocks are read in full, since the reader carries values from block to block. From
  // skipped_ 4 to isomer 7 this reads blocks 5, 6 and 7, and ones ends with block 7.
  for (; skipped_ < isomer; ++skipped_) {
    reader_.readGraphBlockOnes(files_.graph, arrays_.atoms, skipped_ + 1, ones);
  }
  StringSink block;
  if (files_.listing != nullptr) {
    std::string grid;
    writeAdjacencyListing(block, isomer, arrays_.atoms, ones, grid);
  }
  fillFromOnes(arrays_.matrix, ones);
  StringSink record;
  record.writeFreeForm({isomer, fingerprintInRunArrays(arrays_)});
  return {record.text(), block.text()};
}

void IsomerLoop::run(unsigned workers) {
  ActiveRoutine active("app");
  const std::size_t remaining = arrays_.current.size() - static_cast<std::size_t>(skipped_);
  // Comes before the atom check, so a run with nothing left ends without a stop whatever the atom
  // count.
  if (remaining == 0) return;
  refuseTooFewAtoms(arrays_.atoms);
  ProgressReport progress(static_cast<std::int32_t>(arrays_.current.size()), skipped_);
  const std::int32_t atoms = arrays_.atoms;
  const std::int64_t outside =
      outside_ != nullptr && atoms >= kFewestAtoms ? outside_->capacity(atoms) : 0;
  // One worker without outside flows, or a single isomer left, goes to the one flow.
  const bool parallel = (workers >= 2 || outside > 0) && atoms >= kFewestAtoms && remaining >= 2;
  if (!parallel || !runInParallel(workers, outside, progress)) runAlone(progress);
}

// False when neither a worker nor an outside flow could be had: nothing is
// read then, and the run is left to one flow, with the same output; only
// the one flow's own memory is then a must.
bool IsomerLoop::runInParallel(unsigned workers, std::int64_t outside,
                               ProgressReport& progress) {
  const std::int64_t items = static_cast<std::int64_t>(arrays_.current.size()) - skipped_;
  // The pipeline works on the stages, so it is declared after them and destroyed first.
  std::optional<IsomerStages> stages;
  std::optional<OrderedPipeline> pipeline;
  try {
    stages.emplace(IsomerRun{files_, arrays_, reader_, skipped_, progress}, workers,
                   static_cast<std::size_t>(outside));
    pipeline.emplace(*stages, items, stages->places(), workers);
  } catch (const RunStop& stop) {
    // Only a lack of memory leads to the one flow; any other stop ends the run.
    if (stop.code() != StopCode::kOutOfMemory) throw;
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (outside > 0) {
    PipelineFeed feed(*pipeline, *stages);
    if (outside_->start(feed, arrays_.atoms)) {
      runWithOutside(*pipeline, *outside_);
      return true;
    }
    // Outside flows that cannot start leave this process to compute alone.
    outside_->close();
  }
  // Started outside flows can carry a run without local workers, but at this point there are none,
  // and the pipeline has not run yet.
  if (pipeline->workers() == 0) return false;
  pipeline->run();
  return true;
}

// Nothing is caught here: a lack of memory for the one flow ends the run.
void IsomerLoop::runAlone(ProgressReport& progress) {
  const std::int64_t items = static_cast<std::int64_t>(arrays_.current.size()) - skipped_;
  IsomerStages stages(IsomerRun{files_, arrays_, reader_, skipped_, progress});
  OrderedPipeline pipeline(stages, items);
  pipeline.run();
}

}  // namespace kavenor
