// How many cores the process may use.
#pragma once

namespace kavenor {

// The cores the process may run on (its CPU affinity mask, as batch
// schedulers and taskset set it); 1 when that cannot be learnt.
unsigned availableCores();

}  // namespace kavenor
