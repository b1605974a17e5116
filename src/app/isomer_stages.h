// The steps of one isomer of the compute branch, as items of the ordered
// pipeline: read its graph block, compute its Fingerprint, write its
// listing block and record. The loop (isomer_loop.h) runs them; nothing
// else uses them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/isomer_loop.h"
#include "app/run_arrays.h"
#include "pipeline/ordered_pipeline.h"
#include "records/record_sink.h"
#include "spectra/fingerprint_scratch.h"
#include "spectra/graph_reader.h"
#include "spectra/spectrum_batch.h"

namespace kavenor {

class ProgressReport;

// What one run of the loop works on; all of it outlives the stages.
struct IsomerRun {
  const IsomerFiles& files;
  RunArrays& arrays;
  GraphReader& reader;
  std::int32_t skipped;  // isomers the files held before: item k is isomer skipped + k
  ProgressReport& progress;
};

// The Fingerprint of the isomer whose matrix the run's matrix holds (which
// is overwritten), computed into the run's Spectrum with a solver
// workspace had for this call alone: a flow that has no buffers of its own
// takes no memory between isomers. An atom count below 1 ends the run
// through the solver's argument check; memory that cannot be had is the
// out-of-memory stop.
double fingerprintInRunArrays(RunArrays& arrays);

class IsomerStages : public PipelineStages {
 public:
  // For the pipeline of one flow (OrderedPipeline's one-flow constructor):
  // the main flow computes a batch of isomers side by side where one can be
  // had (fingerprintBatch), and lists each isomer with its record, as the
  // batch's compute raises nothing; otherwise it computes one isomer at a
  // time in the run's matrix and Spectrum with fingerprintInRunArrays, and
  // lists each isomer when its block is read, before its compute, which may
  // stop the run; nothing else is had ahead.
  explicit IsomerStages(const IsomerRun& run);

  // For a pipeline with workers: places for `workers` worker threads and
  // the main flow, and for `outside` isomers out at flows of other
  // processes eight times over: the flows go on while the oldest isomer is
  // still out (each place holds 12 bytes per atom). Every flow computes in
  // buffers of its own (FingerprintScratch); the listing block is written
  // with the record. The main flow's own buffers for writing are had first,
  // before any worker takes memory: a worker can be left out, the main
  // flow's buffers cannot, so more memory never ends a run that less memory
  // let through.
  IsomerStages(const IsomerRun& run, unsigned workers, std::size_t outside);

  // The ring's size to give the pipeline.
  std::size_t places() const { return pending_.size(); }

  void read(std::int64_t number, std::size_t place) override;
  // The main flow's buffers (flow 0) must be had; a worker without them is
  // not started.
  bool prepareFlow(unsigned flow) override;
  void compute(std::span<const std::size_t> places, unsigned flow) override;
  // The isomers a flow computes side by side: the lanes of the one flow's
  // batch (1 without one), or as many as the widest lanes for workers, each
  // of which computes them as wide as its own buffers allow.
  std::size_t batchSize() const override;
  void write(std::int64_t number, std::size_t place) override;

  // For the flows outside: the ones of the isomer at `place`, and where
  // its Fingerprint goes.
  std::span<const std::uint32_t> onesAt(std::size_t place) const { return pending_[place].ones; }
  void setFingerprint(std::size_t place, double fingerprint) {
    pending_[place].fingerprint = fingerprint;
  }

 private:
  // An isomer read ahead, waiting to be computed or for its turn to be
  // written. Its matrix travels as the storage indices of its entries 1.0,
  // read straight from the graph block: every computing flow with buffers
  // of its own fills its own matrix, and the main flow fills the run's
  // matrix only to render the listing, so no matrix is written on one core
  // and then on another.
  struct Pending {
    explicit Pending(std::int32_t atoms);
    std::vector<std::uint32_t> ones;
    double fingerprint = 0.0;
  };

  std::int32_t isomerOf(std::int64_t number) const;
  void reserveWriting();

  // Whether the one flow lists an isomer when its block is read.
  bool listsWhenRead() const { return alone_ && !alone_batch_; }

  IsomerRun run_;
  bool alone_;
  std::optional<SpectrumBatch> alone_batch_;  // the one flow's, where it can be had
  std::string grid_;  // the digits of a listing block, built in place
  std::vector<Pending> pending_;
  std::vector<FingerprintScratch> scratch_;  // the main flow's, then one per worker
};

}  // namespace kavenor
