#include "spectra/fingerprint_file.h"

#include "records/free_form_read.h"
#include "runtime/routine_stack.h"

namespace kavenor {

void writeFingerprintRecord(RecordSink& console, RecordSink& file,
                            std::int32_t isomer, double fingerprint) {
  console.writeFreeForm({isomer, fingerprint});
  file.writeFreeForm({isomer, fingerprint});
}

void loadFingerprintTable(RecordSource& file, std::span<double> table) {
  ActiveRoutine active("spectra");
  std::int32_t number = 0;
  for (double& fingerprint : table) readFreeForm(file, number, fingerprint);
}

}  // namespace kavenor
