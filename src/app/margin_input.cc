/*
 * Reads a fingerprint file of unknown length in two passes over one slot: the first counts the
 * records, the second fills a table of that size.
 */
#include "app/margin_input.h"

#include <cstdint>

#include "spectra/fingerprint_file.h"
#include "spectra/fingerprint_file_length.h"
#include "textio/file_slots.h"

namespace kavenor {
namespace {

constexpr int kInputSlot = 10;

}  // namespace

std::vector<double> loadWholeFingerprintFile(const std::string& name) {
  openSlot(kInputSlot, name, OpenStatus::kOld);
  const std::int32_t count = countFingerprintRecords(slotSource(kInputSlot));
  closeSlot(kInputSlot);
  std::vector<double> table(static_cast<std::size_t>(count));
  // Opened anew so that loading starts at the first record.
  openSlot(kInputSlot, name, OpenStatus::kOld);
  loadFingerprintTable(slotSource(kInputSlot), count, table.data());
  closeSlot(kInputSlot);
  return table;
}

}  // namespace kavenor
