// The report of illegal solver arguments, the same whichever computes the
// spectra: the solver library's handler (lapack_error_handler.cc) and the
// program's own check of the atom count (spectrum.h).
#pragma once

#include <string_view>

namespace kavenor {

// Writes " ** On entry to ROUTINE parameter number NN had an illegal value"
// (ROUTINE without trailing blanks, NN right-aligned in two places) as a
// record of standard output, then ends the run with status 1: a run whose
// solver refused its arguments computed nothing.
[[noreturn]] void reportIllegalSolverArgument(std::string_view routine, int argument);

}  // namespace kavenor
