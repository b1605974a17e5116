// The compute branch's loop over the isomers of a graph file.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "pipeline/isomer_feed.h"
#include "records/record_sink.h"
#include "records/record_source.h"
#include "spectra/adjacency_matrix.h"
#include "spectra/graph_reader.h"

namespace kavenor {

class IsomerStages;
class OrderedPipeline;
class ProgressReport;

class IsomerLoop {
 public:
  // Everything named here must outlive the loop. `listing` is null when the
  // adjacency listing is not wanted; `table` (the current FingerprintTable)
  // has one entry per isomer; `spectrum` has `atoms` entries; `outside`,
  // when not null, are flows of other processes that compute isomers too
  // (closed by the loop when it is done with them).
  IsomerLoop(RecordSource& graph, RecordSink* listing, RecordSink& console,
             RecordSink& results, std::int32_t atoms, AdjacencyMatrix& matrix,
             std::span<double> spectrum, std::span<double> table,
             OutsideFlows* outside = nullptr);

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

  // What a resumed run checks of an isomer that the files already hold:
  // its number, its record as the fingerprint file has it (CR LF included)
  // and, when the listing is wanted, its listing block.
  using DoneCheck = std::function<void(std::int32_t isomer, const std::string& record,
                                       const std::string& block)>;

  // Before run, for a resumed run whose files hold isomers 1 to `done`
  // (at least 1, at most the table's size): reads their graph blocks as
  // run would, computes isomers 1 and `done` again and hands their record
  // and block to `check`, which stops the run when they differ from the
  // files. run then reads, computes and writes from isomer `done` + 1 on.
  // The table's entries of isomers 1 to `done` are left to the caller.
  void skipDone(std::int32_t done, const DoneCheck& check);

 private:
  friend class IsomerStages;
  void runInOneFlow();
  void runWithOutside(OrderedPipeline& pipeline);
  // Computes the Fingerprint of the isomer whose matrix_ is filled.
  double computeInMatrix();

  // The one reader of the graph blocks, whichever flow computes: it keeps
  // values from one block to the next.
  GraphReader reader_;
  // Isomers that the files held before the run (see skipDone).
  std::int32_t done_ = 0;
  // While run runs: told of every record written.
  ProgressReport* progress_ = nullptr;

  RecordSource& graph_;
  RecordSink* listing_;
  RecordSink& console_;
  RecordSink& results_;
  std::int32_t atoms_;
  AdjacencyMatrix& matrix_;
  std::span<double> spectrum_;
  std::span<double> table_;
  OutsideFlows* outside_;
};


}  // namespace kavenor
