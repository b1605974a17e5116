#include "spectra/spectrum.h"

#include "spectra/solver_argument_report.h"

namespace kavenor {

CheckedArray<double> solverWorkspace(std::int32_t atoms) {
  std::int64_t length = 3 * static_cast<std::int64_t>(atoms) - 1;
  return CheckedArray<double>(extentOf(length));
}

void checkSolverOrder(std::int32_t atoms) {
  if (atoms > 0) return;
  // DSYEV's own check: the order (argument 3) below 0, or the leading
  // dimension (argument 5) below 1.
  reportIllegalSolverArgument("DSYEV", atoms < 0 ? 3 : 5);
}

}  // namespace kavenor
