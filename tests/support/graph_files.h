// Graph files made of chosen isomers of a test data file.
#pragma once

#include <string>
#include <vector>

namespace kavenor::testing {

// A graph file of the given isomers (1-based) of the data file `name`
// (whose isomers have `atoms` atoms each), in that order: the header line,
// then each isomer's neighbour records and a line "0".
std::string graphFileOf(const std::string& name, int atoms, const std::vector<int>& isomers);

}  // namespace kavenor::testing
