// Whether handing each record to the file with its own write(2) matters
// for the compute branch: the reading, listing and records of a whole run
// without the solver, written to files or only rendered.
#pragma once

#include <string>
#include <vector>

#include "graph_set.h"
#include "summary.h"

namespace kavenor::bench {

// Reads every block of `set`, lists it (when asked) and writes each
// isomer's Fingerprint record from `fingerprints`, as the one-worker
// branch does but without the solver, three ways: to files record by
// record as the program does, to files in 64 KiB blocks, and rendered but
// written nowhere. Prints the table and compares the cost of the writes
// with `one_worker_seconds`, the one-worker compute branch (0 when it was
// not measured).
void runRecordCostBench(const GraphSet& set, const std::vector<double>& fingerprints,
                        double one_worker_seconds, const std::string& work,
                        Summary& summary);

}  // namespace kavenor::bench
