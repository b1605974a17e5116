/*
 * Counts the records that hold a value by taking them until the source raises its end-of-file
 * stop, which is the loop's normal way out.
 */
#include "spectra/fingerprint_file_length.h"

#include <limits>
#include <string_view>

#include "runtime/routine_stack.h"
#include "records/run_stop.h"

namespace kavenor {
namespace {

bool holdsValue(std::string_view record) {
  return record.find_first_not_of(" \t\r") != std::string_view::npos;
}

}  // namespace

std::int32_t countFingerprintRecords(RecordSource& file) {
  ActiveRoutine active("spectra");
  std::int32_t count = 0;
  try {
    for (;;) {
      if (!holdsValue(file.takeRecord(Framing::kFreeForm))) continue;
      // Not an end-of-file stop, so the handler below rethrows it.
      if (count == std::numeric_limits<std::int32_t>::max()) stopRun(StopCode::kSizeOverflow);
      ++count;
    }
  } catch (const RunStop& stop) {
    if (stop.code() != StopCode::kEndOfFile) throw;
  }
  return count;
}

}  // namespace kavenor
