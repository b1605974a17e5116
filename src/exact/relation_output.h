// The relation file of the exact pairing, written with the records of
// kavenor's own relation file.
#pragma once

#include <string>
#include <vector>

#include "command/output_file.h"
#include "isomer_code/exact_pairing.h"
#include "runtime/worker_pool.h"

namespace kavenor::exact {

// Writes the records of `pairing` to the file `name` in the layout of
// relat.txt, replacing one there only once all are written
// (command/output_file.h). Refuses (CommandError) a file that is one of
// `inputs` (the inputs and the relation file to check) or a standard
// stream's, and one that cannot be written. The records are formatted by
// the workers of `pool`, each a part of the file, and written in order.
void writeRelationFile(const std::string& name, const ExactPairing& pairing,
                       const std::vector<ReadFile>& inputs, WorkerPool& pool);

}  // namespace kavenor::exact
