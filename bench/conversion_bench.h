// The rate of kavenor-w0d: planar code to graph-file text on one core.
#pragma once

#include <string>

#include "summary.h"

namespace kavenor::bench {

// Converts the graphs of the planar code file `planar` (C60's 1812
// isomers), repeated to some 130 MB of planar code, two ways: in this
// process from memory to /dev/null, and by the real kavenor-w0d from a
// file in `work` into a pipe that this process drains. Prints seconds,
// isomers/s and MB/s of text out (fastest of a few rounds), and adds the
// in-process rate against the target of 1 GB/s of text on one core.
void runConversionBench(const std::string& planar, const std::string& work, Summary& summary);

}  // namespace kavenor::bench
