/*
 * Gives the pipeline its steps: read fills a place with a block's ones, compute puts the
 * Fingerprint beside them, and write sends it to the table and the files. Built alone, the stages
 * use the run's own arrays; built with workers, they get a scratch per flow from prepareFlow and
 * reserve their writing room up front. Where listsWhenRead holds, the listing moves into read and
 * compute works on the run's matrix.
 */
#include "app/isomer_stages.h"

#include <algorithm>
#include <new>

#include "app/progress_report.h"
#include "records/run_stop.h"
#include "runtime/checked_array.h"
#include "spectra/adjacency_listing.h"
#include "spectra/fingerprint.h"
#include "spectra/fingerprint_file.h"
#include "spectra/spectrum.h"

namespace kavenor {
namespace {

// Isomers in flight per computing flow: enough for the workers to go on
// while the main flow is held up for a while, computing or descheduled.
constexpr std::size_t kPendingPerFlow = 64;

// The widest batch of isomers a flow computes at once.
constexpr std::size_t kMostLanes = 8;

}  // namespace

// Takes the matrix as the caller filled it and overwrites it, so it has to be filled again before
// the next call.
double fingerprintInRunArrays(RunArrays& arrays) {
  CheckedArray<double> workspace = solverWorkspace(arrays.atoms);
  return computeFingerprint(arrays.matrix, arrays.atoms, arrays.spectrum.span(),
                            workspace.span());
}

IsomerStages::Pending::Pending(std::int32_t atoms) { ones.reserve(3 * extentOf(atoms)); }

IsomerStages::IsomerStages(const IsomerRun& run)
    : run_(run), alone_(true), alone_batch_(fingerprintBatch(run.arrays.atoms)) {
  for (std::size_t p = 0; p < batchSize(); ++p) pending_.emplace_back(run_.arrays.atoms);
}

// Without a batch the one flow takes isomers singly, and one place is enough.
std::size_t IsomerStages::batchSize() const {
  if (!alone_) return kMostLanes;
  return alone_batch_ ? static_cast<std::size_t>(alone_batch_->lanes()) : 1;
}

IsomerStages::IsomerStages(const IsomerRun& run, unsigned workers, std::size_t outside)
    : run_(run), alone_(false) {
  reserveWriting();
  // Flow 0 computes beside the workers, hence workers + 1: 3 workers and 10 outside make 64 * 4 +
  // 80 = 336 places.
  const std::size_t places = kPendingPerFlow * (workers + 1) + 8 * outside;
  pending_.reserve(places);
  for (std::size_t p = 0; p < places; ++p) pending_.emplace_back(run_.arrays.atoms);
  // Room for every flow now, so a later emplace_back moves no scratch that a running flow uses.
  scratch_.reserve(workers + 1);
}

// Numbers start at 1 in each run: with 100 isomers skipped, number 1 is isomer 101.
std::int32_t IsomerStages::isomerOf(std::int64_t number) const {
  return static_cast<std::int32_t>(number) + run_.skipped;
}

void IsomerStages::read(std::int64_t number, std::size_t place) {
  const std::int32_t isomer = isomerOf(number);
  Pending& pending = pending_[place];
  run_.reader.readGraphBlockOnes(run_.files.graph, run_.arrays.atoms, isomer, pending.ones);
  if (!listsWhenRead()) return;
  if (run_.files.listing != nullptr) {
    writeAdjacencyListing(*run_.files.listing, isomer, run_.arrays.atoms, pending.ones, grid_);
  }
  // The compute that follows overwrites the matrix filled here.
  fillFromOnes(run_.arrays.matrix, pending.ones);
}

// compute finds a scratch by flow number, so flows have to be prepared in order from 0. A worker
// without memory is given up, but flow 0 has to succeed.
bool IsomerStages::prepareFlow(unsigned flow) {
  if (alone_) return true;
  try {
    scratch_.emplace_back(run_.arrays.atoms);
  } catch (const RunStop& stop) {
    if (flow == 0 || stop.code() != StopCode::kOutOfMemory) throw;
    return false;
  } catch (const std::bad_alloc&) {
    if (flow == 0) throw;
    return false;
  }
  return true;
}

// Consecutive isomers of the run's one atom count, side by side as far as
// the flow's batch goes.
void IsomerStages::compute(std::span<const std::size_t> places, unsigned flow) {
  if (listsWhenRead()) {
    // The run's matrix holds only the last block read, so each isomer has to be computed before
    // the next is read.
    for (std::size_t place : places) {
      pending_[place].fingerprint = fingerprintInRunArrays(run_.arrays);
    }
    return;
  }
  double fingerprints[kMostLanes];
  // The cap keeps a batch within the fingerprints array. With 4 lanes, 10 places go as 4, 4 and 2.
  const std::size_t lanes =
      std::min(alone_ ? batchSize() : scratch_[flow].batchSize(), kMostLanes);
  for (std::size_t first = 0; first < places.size(); first += lanes) {
    const std::size_t count = std::min(lanes, places.size() - first);
    auto onesOf = [&](std::size_t k) {
      return std::span<const std::uint32_t>(pending_[places[first + k]].ones);
    };
    if (alone_) {
      batchFingerprints(*alone_batch_, count, onesOf, run_.arrays.spectrum.span(), fingerprints);
    } else {
      scratch_[flow].fingerprintsOf(count, onesOf, fingerprints);
    }
    for (std::size_t k = 0; k < count; ++k) {
      pending_[places[first + k]].fingerprint = fingerprints[k];
    }
  }
}

void IsomerStages::write(std::int64_t number, std::size_t place) {
  const std::int32_t isomer = isomerOf(number);
  const Pending& pending = pending_[place];
  // Listing at this point keeps blocks that were only read ahead out of the file when a stop comes
  // first.
  if (!listsWhenRead() && run_.files.listing != nullptr) {
    writeAdjacencyListing(*run_.files.listing, isomer, run_.arrays.atoms, pending.ones, grid_);
  }
  run_.arrays.current[static_cast<std::size_t>(isomer - 1)] = pending.fingerprint;
  writeFingerprintRecord(run_.files.console, run_.files.results, isomer, pending.fingerprint);
  run_.progress.written(isomer);
}

// Room for a listing block and a Fingerprint record in every sink that
// write() uses.
void IsomerStages::reserveWriting() {
  // Called while the stages are built, so a lack of memory shows while runInParallel can still
  // fall back.
  constexpr std::size_t kRecordRoom = kFreeFormLineLength + 2;
  run_.files.console.reserve(kRecordRoom, 0);
  run_.files.results.reserve(kRecordRoom, 0);
  if (run_.files.listing == nullptr) return;
  const std::int32_t atoms = run_.arrays.atoms;
  run_.files.listing->reserve(listingRecordBytes(atoms),
                              static_cast<std::size_t>(adjacencyListingLength(atoms)));
  grid_.reserve(static_cast<std::size_t>(atoms) * static_cast<std::size_t>(atoms));
}

}  // namespace kavenor
