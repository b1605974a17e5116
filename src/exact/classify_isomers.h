// The classes of the isomers of two inputs, found by digest and confirmed
// by the codes themselves, recomputed from the inputs.
#pragma once

#include "exact/input_file.h"
#include "exact/block_rereader.h"
#include "exact/isomer_digests.h"
#include "isomer_code/exact_classes.h"
#include "runtime/worker_pool.h"

namespace kavenor::exact {

// Groups the isomers by digest; in every group of two or more, recomputes
// each member's code from its block (on the workers of `pool`) and splits the
// group by code, so that a digest collision never joins different isomers.
ExactClasses classifyIsomers(const InputFile& current_input, const FileDigests& current,
                             const InputFile& other_input, const FileDigests& other,
                             WorkerPool& pool);

}  // namespace kavenor::exact
