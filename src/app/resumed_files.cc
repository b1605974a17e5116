#include "app/resumed_files.h"

#include <algorithm>
#include <string>

#include "app/messages.h"
#include "records/numeric_fields.h"
#include "records/record_source.h"
#include "records/run_stop.h"
#include "records/string_source.h"
#include "runtime/file_slots.h"
#include "runtime/routine_stack.h"
#include "spectra/adjacency_listing.h"
#include "spectra/fingerprint_file.h"

namespace kavenor {
namespace {

// The kept records of result.txt as a source, for reading their
// Fingerprints back as a fingerprint file is read.
class KeptRecords : public RecordSource {
 public:
  explicit KeptRecords(std::string_view records)
      : RecordSource(unitOf(Slot::kResult), slotFileName(Slot::kResult)), rest_(records) {}

 protected:
  bool readLine(std::string& line) override {
    if (rest_.empty()) return false;
    const std::size_t end = std::min(rest_.find('\n'), rest_.size());
    line.append(rest_.substr(0, end));
    rest_.remove_prefix(std::min(end + 1, rest_.size()));
    return true;
  }

 private:
  std::string_view rest_;
};

[[noreturn]] void refuse(Slot slot, const std::string& reason) {
  stopRunBecause(StopCode::kResumeRefused, unitOf(slot), slotFileName(slot), reason);
}

// The whole records of result.txt, each checked to be numbered at its place.
std::string wholeRecords(std::size_t isomers) {
  const std::uint64_t length = slotFileLength(Slot::kResult);
  const std::uint64_t count = length / kFingerprintRecordLength;
  if (count > isomers) refuse(Slot::kResult, messages::kResumeTooMany);
  std::string records = slotBytes(Slot::kResult, 0, count * kFingerprintRecordLength);
  std::string number;
  for (std::size_t k = 1; k <= count; ++k) {
    number.clear();
    appendIntegerField(number, static_cast<std::int64_t>(k), kIntegerFieldWidth);
    const std::size_t at = (k - 1) * kFingerprintRecordLength;
    if (records.compare(at, number.size(), number) != 0 ||
        records.compare(at + kFingerprintRecordLength - 2, 2, "\r\n") != 0) {
      std::string reason(messages::kResumeMisnumbered);
      reason.append(" ").append(std::to_string(k)).append(messages::kResumeMisnumberedEnd);
      refuse(Slot::kResult, reason);
    }
  }
  return records;
}

// Refuses the resume when isomer `isomer` computed again differs from what
// the files hold at its place.
void requireSame(std::int32_t isomer, const std::string& record, const std::string& block,
                 const std::string& records, bool listing) {
  const auto k = static_cast<std::uint64_t>(isomer - 1);
  std::string text(messages::kResumeDiffers);
  text.append(" ").append(std::to_string(isomer)).append(messages::kResumeDiffersEnd);
  if (records.compare(k * kFingerprintRecordLength, kFingerprintRecordLength, record) != 0) {
    refuse(Slot::kResult, text);
  }
  if (listing && slotBytes(Slot::kListing, k * block.size(), block.size()) != block) {
    refuse(Slot::kListing, text);
  }
}

}  // namespace

std::int32_t resumeFromFiles(IsomerLoop& loop, std::span<double> table, std::int32_t atoms,
                             bool listing) {
  ActiveRoutine active("app");
  const std::string records = wholeRecords(table.size());
  std::uint64_t done = records.size() / kFingerprintRecordLength;
  const std::uint64_t block_length = atoms > 0 ? adjacencyListingLength(atoms) : 0;
  if (listing) {
    done = block_length == 0 ? 0 : std::min(done, slotFileLength(Slot::kListing) / block_length);
  }
  const auto kept = static_cast<std::int32_t>(done);
  if (kept > 0) {
    loop.skipDone(kept, [&](std::int32_t isomer, const std::string& record,
                            const std::string& block) {
      requireSame(isomer, record, block, records, listing);
    });
    KeptRecords source(records);
    loadFingerprintTable(source, table.first(done));
  }
  cutSlotTo(Slot::kResult, done * kFingerprintRecordLength);
  if (listing) cutSlotTo(Slot::kListing, done * block_length);
  return kept;
}

}  // namespace kavenor
