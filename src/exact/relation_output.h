// The relation file of the exact pairing, written with the records of
// kavenor's own relation file.
#pragma once

#include <string>
#include <vector>

#include "isomer_code/exact_pairing.h"
#include "runtime/worker_pool.h"

namespace kavenor::exact {

// Writes the records of `pairing` to a new file `name` (replacing one
// there), in the layout of relat.txt. Refuses (InputRefusal) a file that
// cannot be opened or written, or that is one of the files `keep` names
// (the inputs and the relation file to check). The records are formatted
// by the workers of `pool`, each a part of the file, and written in order.
void writeRelationFile(const std::string& name, const ExactPairing& pairing,
                       const std::vector<std::string>& keep, WorkerPool& pool);

}  // namespace kavenor::exact
