#include "margin/margin_input.h"

#include <cstdint>

#include "runtime/file_slots.h"
#include "spectra/fingerprint_file.h"

namespace kavenor {

std::vector<double> loadWholeFingerprintFile(const std::string& name) {
  openSlot(Slot::kInput, name, OpenStatus::kOld);
  const std::int32_t count = countFingerprintRecords(slotSource(Slot::kInput));
  closeSlot(Slot::kInput);
  std::vector<double> table(static_cast<std::size_t>(count));
  openSlot(Slot::kInput, name, OpenStatus::kOld);
  loadFingerprintTable(slotSource(Slot::kInput), table);
  closeSlot(Slot::kInput);
  return table;
}

}  // namespace kavenor
