// The compute branch against the bare solver loop: speed-up and parallel
// efficiency from one to several workers, and one worker's overhead.
#pragma once

#include <string>
#include <vector>

#include "graph_set.h"
#include "summary.h"

namespace kavenor::bench {

// What the one-worker run of the compute branch gave.
struct OneWorkerRun {
  std::vector<double> fingerprints;
  double seconds = 0.0;
};

// Runs computeIsomers on the whole graph file of `set` with 1, 2 and all
// usable workers (console to /dev/null, the fingerprint file in `work`),
// each right after the bare loop with as many threads; prints the table
// and adds the targets to `summary`.
OneWorkerRun runComputeBench(const GraphSet& set, const std::string& work, Summary& summary);

// Seconds of one run of the compute branch over the whole graph file of
// `set` with `workers` workers (console to /dev/null, the fingerprint file
// in `work`, removed after).
double wholeComputeBranchSeconds(const GraphSet& set, unsigned workers, const std::string& work);

}  // namespace kavenor::bench
