/*
 * Reads each fingerprint file twice through the same slot, first to count its records and then to
 * load, closing the slot between the two.
 */
#include "margin/margin_input.h"

#include "runtime/file_slots.h"
#include "spectra/fingerprint_file.h"

namespace kavenor {
namespace {

std::int32_t recordCount(const std::string& name) {
  openSlot(Slot::kInput, name, OpenStatus::kOld);
  const std::int32_t count = countFingerprintRecords(slotSource(Slot::kInput));
  closeSlot(Slot::kInput);
  return count;
}

FingerprintInput load(const std::string& name, std::int32_t records, std::int32_t count) {
  // The table's size tells the loader how many Fingerprints to read. With 20 records and a `count`
  // of 12, the table holds 12 while file_records stays 20.
  FingerprintInput input{std::vector<double>(static_cast<std::size_t>(count)), records};
  openSlot(Slot::kInput, name, OpenStatus::kOld);
  loadFingerprintTable(slotSource(Slot::kInput), input.table);
  closeSlot(Slot::kInput);
  return input;
}

}  // namespace

FingerprintInput loadWholeFingerprintFile(const std::string& name) {
  const std::int32_t records = recordCount(name);
  return load(name, records, records);
}

FingerprintInput loadFirstFingerprints(const std::string& name, std::int32_t count) {
  return load(name, recordCount(name), count);
}

}  // namespace kavenor
