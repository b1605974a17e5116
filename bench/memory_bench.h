// Peak resident memory of a real run of the program on a graph file.
#pragma once

#include <string>

#include "graph_set.h"
#include "summary.h"

namespace kavenor::bench {

// Runs the program `binary` in a fresh folder under `work` on a copy of
// the graph file `path` of shape `shape`, with the answers of a whole job
// (compute, then match against its own result.txt) on standard input,
// once without and once with the adjacency listing; prints each run's peak
// resident memory, time and exit status, and adds the targets to
// `summary`. A child's peak counts the memory of this process at the fork,
// so this runs before the benchmarks that fill memory.
void runMemoryBench(const std::string& path, const GraphShape& shape,
                    const std::string& binary, const std::string& work, Summary& summary);

}  // namespace kavenor::bench
