/*
 * Writes, reloads and counts the records that pair an isomer number with its fingerprint. Counting
 * consumes the source to its end, so loading needs one positioned at the start again.
 */
#include "spectra/fingerprint_file.h"

#include <limits>
#include <string_view>

#include "records/free_form_read.h"
#include "records/run_stop.h"
#include "runtime/routine_stack.h"

namespace kavenor {
namespace {

bool holdsValue(std::string_view record) {
  return record.find_first_not_of(" \t\r") != std::string_view::npos;
}

}  // namespace

void writeFingerprintRecord(RecordSink& console, RecordSink& file,
                            std::int32_t isomer, double fingerprint) {
  console.writeFreeForm({isomer, fingerprint});
  file.writeFreeForm({isomer, fingerprint});
}

void loadFingerprintTable(RecordSource& file, std::span<double> table) {
  ActiveRoutine active("spectra");
  std::int32_t number = 0;
  // The isomer number is overwritten by each record and not compared with the position.
  for (double& fingerprint : table) readFreeForm(file, number, fingerprint);
}

std::int32_t countFingerprintRecords(RecordSource& file) {
  ActiveRoutine active("spectra");
  std::int32_t count = 0;
  try {
    for (;;) {
      if (!holdsValue(file.takeRecord(Framing::kFreeForm))) continue;
      // Tested before the increment, which would overflow. The stop passes through the catch below
      // and is rethrown.
      if (count == std::numeric_limits<std::int32_t>::max()) stopRun(StopCode::kSizeOverflow);
      ++count;
    }
  } catch (const RunStop& stop) {
    if (stop.code() != StopCode::kEndOfFile) throw;
  }
  return count;
}

}  // namespace kavenor
