// Resuming the compute branch from the files of an earlier run that stopped.
#pragma once

#include <cstdint>

#include "app/isomer_loop.h"
#include "app/run_arrays.h"

namespace kavenor {

// With result.txt (and, when `listing`, isomat.txt) open in their slots
// with their bytes kept: takes the isomers that are whole in each file (the
// whole records of result.txt, the whole blocks of isomat.txt) as done,
// checks that they are this graph file's (every record numbered at its
// place, no more records than the current FingerprintTable of `arrays` has
// entries, and isomers 1 and the last done computed again by `loop`, equal
// byte for byte to their records and blocks), then cuts both files back to
// the done isomers and lets writing go on after them. Their Fingerprints
// are read back into the table. A check that fails is the resume stop; it
// leaves both files as they were. Returns the number of done isomers; with
// none the files are emptied, as a run that is not resumed empties them.
std::int32_t resumeFromFiles(IsomerLoop& loop, RunArrays& arrays, bool listing);

}  // namespace kavenor
