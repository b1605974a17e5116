// The program's own handler for illegal solver arguments. It replaces the
// library's, so the report and the end of the run are the same whichever
// LAPACK build is linked. Its report is a record of standard output, as
// the dialogue shows it, not a line of standard error.
#include <string_view>

#include "spectra/lapack.h"
#include "spectra/solver_argument_report.h"

extern "C" void xerbla_(const char* routine, const int* argument,
                        std::size_t routine_length) {
  kavenor::reportIllegalSolverArgument(std::string_view(routine, routine_length), *argument);
}
