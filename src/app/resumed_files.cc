/*
 * Decides how many isomers of a stopped run can be kept, and prepares files and table to go on
 * after them. The count comes from the file lengths, the numbering of the records is checked, and
 * the first and last kept isomers are computed again for comparison. Both files are changed only
 * after every check has passed, as a refusal ends the run before the cuts.
 */
#include "app/resumed_files.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "app/messages.h"
#include "records/numeric_fields.h"
#include "records/run_stop.h"
#include "records/string_source.h"
#include "runtime/file_slots.h"
#include "runtime/routine_stack.h"
#include "spectra/adjacency_listing.h"
#include "spectra/fingerprint_file.h"

namespace kavenor {
namespace {

[[noreturn]] void refuse(Slot slot, const std::string& reason) {
  stopRunBecause(StopCode::kResumeRefused, unitOf(slot), slotFileName(slot), reason);
}

// The whole records of result.txt, each checked to be numbered at its place.
std::string wholeRecords(std::size_t isomers) {
  const std::uint64_t length = slotFileLength(Slot::kResult);
  // The division drops a last record that was only partly written.
  const std::uint64_t count = length / kFingerprintRecordLength;
  if (count > isomers) refuse(Slot::kResult, messages::kResumeTooMany);
  std::string records = slotBytes(Slot::kResult, 0, count * kFingerprintRecordLength);
  std::string number;
  for (std::size_t k = 1; k <= count; ++k) {
    number.clear();
    appendIntegerField(number, static_cast<std::int64_t>(k), kIntegerFieldWidth);
    const std::size_t at = (k - 1) * kFingerprintRecordLength;
    // Besides the number at its start, the record must end in CR LF where the fixed length puts
    // it, so a shifted or altered record is refused.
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
void requireSame(std::int32_t isomer, const IsomerLoop::Recomputed& again,
                 const std::string& records, bool listing) {
  const std::string& record = again.record;
  const std::string& block = again.block;
  const auto k = static_cast<std::uint64_t>(isomer - 1);
  std::string text(messages::kResumeDiffers);
  text.append(" ").append(std::to_string(isomer)).append(messages::kResumeDiffersEnd);
  if (records.compare(k * kFingerprintRecordLength, kFingerprintRecordLength, record) != 0) {
    refuse(Slot::kResult, text);
  }
  // All blocks have the same length for one atom count, so isomer 5 starts at four times the
  // length of its own recomputed block.
  if (listing && slotBytes(Slot::kListing, k * block.size(), block.size()) != block) {
    refuse(Slot::kListing, text);
  }
}

}  // namespace

std::int32_t resumeFromFiles(IsomerLoop& loop, RunArrays& arrays, bool listing) {
  ActiveRoutine active("app");
  std::string records = wholeRecords(arrays.current.size());
  std::uint64_t done = records.size() / kFingerprintRecordLength;
  const std::uint64_t block_length = arrays.atoms > 0 ? adjacencyListingLength(arrays.atoms) : 0;
  if (listing) {
    // An isomer counts only if both files hold it whole: 10 records and 8 whole blocks keep 8. A
    // block length of 0, from an atom count below 1, keeps none and avoids the division.
    done = block_length == 0 ? 0 : std::min(done, slotFileLength(Slot::kListing) / block_length);
  }
  const auto kept = static_cast<std::int32_t>(done);
  if (kept > 0) {
    // Isomer 1 is checked before the blocks after it are read.
    requireSame(1, loop.skipTo(1), records, listing);
    // The loop is taken forward, from isomer 1 to the last kept one; with one kept isomer the
    // check above has covered both.
    if (kept > 1) requireSame(kept, loop.skipTo(kept), records, listing);
    StringSource source(std::move(records), unitOf(Slot::kResult), slotFileName(Slot::kResult));
    // The records may outnumber the kept isomers when the listing is behind, so the table is
    // filled only up to `done`.
    loadFingerprintTable(source, arrays.current.span().first(done));
  }
  cutSlotTo(Slot::kResult, done * kFingerprintRecordLength);
  if (listing) cutSlotTo(Slot::kListing, done * block_length);
  return kept;
}

}  // namespace kavenor
