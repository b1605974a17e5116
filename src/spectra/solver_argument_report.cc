/*
 * Builds the report line, writes it to console output and only then ends the process, because the
 * ending call does not come back.
 */
#include "spectra/solver_argument_report.h"

#include <string>

#include "records/numeric_fields.h"
#include "runtime/report.h"
#include "runtime/run_end.h"

namespace kavenor {
namespace {

constexpr int kIllegalArgumentStatus = 1;

}  // namespace

// A name of nothing but blanks trims to empty; the loop tests for that before each back().
void reportIllegalSolverArgument(std::string_view routine, int argument) {
  while (!routine.empty() && routine.back() == ' ') routine.remove_suffix(1);
  std::string number;
  appendIntegerField(number, argument, 2);
  std::string line = " ** On entry to " + std::string(routine) + " parameter number " + number +
                     " had an illegal value";
  reportOnConsoleOutput(line);
  endProcessClosingSlots(kIllegalArgumentStatus);
}

}  // namespace kavenor
