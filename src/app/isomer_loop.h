// The compute branch's loop over the isomers of a graph file.
#pragma once

#include <cstdint>
#include <string>

#include "app/run_arrays.h"
#include "pipeline/isomer_feed.h"
#include "records/record_sink.h"
#include "records/record_source.h"
#include "spectra/graph_reader.h"

namespace kavenor {

class ProgressReport;

// The files the loop reads and writes.
struct IsomerFiles {
  RecordSource& graph;
  RecordSink* listing;  // null when the adjacency listing is not wanted
  RecordSink& console;
  RecordSink& results;
};

class IsomerLoop {
 public:
  // The files, the arrays and `outside` must outlive the loop. The arrays'
  // current FingerprintTable has one entry per isomer; `outside`, when not
  // null, are flows of other processes that compute isomers too (closed by
  // the loop when it is done with them).
  IsomerLoop(const IsomerFiles& files, RunArrays& arrays, OutsideFlows* outside = nullptr);

  // For each isomer in order: reads its graph block, lists it when wanted,
  // computes its Fingerprint into the table and writes its record to the
  // console and then the fingerprint file. With more than one worker the
  // Fingerprints are computed on up to `workers` worker threads (see
  // ordered_pipeline.h) while everything written and every stop stays as
  // with one: a stop met while reading block k is raised after the records
  // of isomers 1 to k - 1 are written. Workers that cannot be had leave
  // fewer workers, or one flow, with the same output. The outside flows,
  // when there are any, take isomers as the workers do, with the same
  // output. An atom count from 1 to 6 stops the run before the first
  // isomer. The progress is reported as progress_report.h says.
  void run(unsigned workers);

  // An isomer that the files already hold, computed again: its record as
  // the fingerprint file has it (CR LF included) and, when the listing is
  // wanted, its listing block (otherwise empty).
  struct Recomputed {
    std::string record;
    std::string block;
  };

  // Before run, for a resumed run whose files hold the isomers up to
  // `isomer` (at least 1, at most the table's size, rising from one call to
  // the next): reads the graph blocks after those skipped so far up to
  // that of `isomer` as run would, and computes `isomer` again, for the
  // caller to compare with the files. run then reads, computes and writes
  // from the isomer after the last one skipped. The table's entries of the
  // skipped isomers are left to the caller.
  Recomputed skipTo(std::int32_t isomer);

 private:
  bool runInParallel(unsigned workers, std::int64_t outside, ProgressReport& progress);
  void runAlone(ProgressReport& progress);

  // The one reader of the graph blocks, whichever flow computes: it keeps
  // values from one block to the next.
  GraphReader reader_;
  // Isomers that the files held before the run (see skipTo).
  std::int32_t skipped_ = 0;

  IsomerFiles files_;
  RunArrays& arrays_;
  OutsideFlows* outside_;
};

}  // namespace kavenor
