// The main flow's sustained reading rate: graph blocks from a file into
// the ones that the worker pool carries, with the listing off.
#pragma once

#include <string>

#include "graph_set.h"
#include "summary.h"

namespace kavenor::bench {

// Reads every block of the graph file `path` (of shape `shape`) into its
// ones through a file source, as the main flow's read-ahead does, two
// ways: the general reader into a matrix that is then scanned for its
// ones (the old read-ahead), and readGraphBlockOnes. Prints isomers/s and
// MB/s of graph file for each (fastest of a few rounds, file in the page
// cache), the rate scaled to a C100 file's bytes per isomer, and adds the
// fast path's rate against the target of feeding 1,000 cores at C100.
// Returns the fast path's rate in bytes of graph file per second.
double runReadRateBench(const std::string& path, const GraphShape& shape, Summary& summary);

}  // namespace kavenor::bench
