#include "spectra/fingerprint_file.h"

#include "textio/free_form_read.h"
#include "textio/routine_stack.h"

namespace kavenor {

void writeFingerprintRecord(RecordSink& console, RecordSink& file,
                            std::int32_t isomer, double fingerprint) {
  console.writeFreeForm({isomer, fingerprint});
  file.writeFreeForm({isomer, fingerprint});
}

void loadFingerprintTable(RecordSource& file, std::int32_t isomers,
                          double* table) {
  ActiveRoutine active("spectra");
  std::int32_t number = 0;
  for (std::int32_t k = 0; k < isomers; ++k) {
    readFreeForm(file, number, table[k]);
  }
}

}  // namespace kavenor
