// The passes of kavenor-names over its input: the one reading of every
// isomer (as kavenor-exact reads an input), then the naming of each isomer,
// read again by its place, on all cores.
#pragma once

#include <vector>

#include "exact/input_file.h"
#include "exact/isomer_digests.h"
#include "isomer_code/isomer_entry.h"
#include "names_core/isomer_name.h"
#include "runtime/worker_pool.h"

namespace kavenor::names {

struct NamedInput {
  exact::FileDigests digests;
  std::vector<IsomerName> names;  // isomer k is names[k - 1]
};

// Reads `input` (a graph file or planar code) as `plan` cuts the reading
// up, and names every isomer on the workers of `pool`. Refuses
// (exact::InputRefusal) an input that holds no isomers, or naming the
// isomer that cannot be read, is no 3-connected cubic plane graph or is no
// fullerene (the first in the input's order of those the reading finds,
// else of those the naming finds), or that changed while it was read.
NamedInput nameInput(exact::InputFile& input, WorkerPool& pool,
                     const exact::ReadingPlan& plan = {});

}  // namespace kavenor::names
