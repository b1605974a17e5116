// The program's own handler for illegal solver arguments. It replaces the
// library's, so the report and the end of the run are the same whichever
// LAPACK build is linked. Its report is a record of standard output, as
// the dialogue shows it, not a line of standard error.
#include <string>
#include <string_view>

#include "records/numeric_fields.h"
#include "runtime/report.h"
#include "runtime/run_end.h"
#include "spectra/lapack.h"

namespace {

// A run whose solver refused its arguments computed nothing, so it does not
// end with the status of success.
constexpr int kIllegalArgumentStatus = 1;

}  // namespace

extern "C" void xerbla_(const char* routine, const int* argument,
                        std::size_t routine_length) {
  std::string_view name(routine, routine_length);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  std::string number;
  kavenor::appendIntegerField(number, *argument, 2);
  std::string line = " ** On entry to " + std::string(name) +
                     " parameter number " + number + " had an illegal value";
  kavenor::reportOnConsoleOutput(line);
  kavenor::endProcessClosingSlots(kIllegalArgumentStatus);
}
