// kavenor-names beside kavenor-exact on the same files: microseconds per
// isomer of each, run in turn on a machine that others share.
#pragma once

#include <string>
#include <vector>

#include "summary.h"

namespace kavenor::bench {

// For each of `paths` (graph files or planar code; an empty name is
// skipped): kavenor-names on the file and kavenor-exact pairing it with
// itself, both on all usable cores, three passes each in turn; adds the
// fastest pass of each per isomer, and their ratio, as figures.
void runNamesBench(const std::vector<std::string>& paths, const std::string& work,
                   Summary& summary);

}  // namespace kavenor::bench
