// The three numbered file slots that hold the program's open text files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "records/record_sink.h"
#include "records/record_source.h"

namespace kavenor {

enum class OpenStatus {
  kOld,      // an existing file, read from its start
  kReplace,  // created when missing, emptied in place when present
  kKeep,     // as kReplace, but a present file keeps its bytes until
             // cutSlotTo says where writing goes on
};

// The numbered file slots, by what they hold in a run; the number is the
// unit that reports print.
enum class Slot : int {
  kInput = 10,     // the current file, then the other file
  kListing = 11,   // "isomat.txt" in the compute branch
  kRelation = 11,  // "relat.txt" at the matching
  kResult = 12,    // "result.txt" in the compute branch
};

inline constexpr int unitOf(Slot slot) { return static_cast<int>(slot); }

// Opens `name` (trimmed and resolved, see slot_names.h) in `slot`,
// which must be empty. Every failure ends the run with the open stop that
// matches the platform's reason. While the slot holds the file, other
// processes that honour advisory locks cannot take it for writing.
void openSlot(Slot slot, std::string_view name, OpenStatus status);

// Closes the slot's file and keeps it; does nothing on an empty slot. A
// failing close is the close stop.
void closeSlot(Slot slot);

// The source of a slot opened "old" and the sink of one opened "replace".
RecordSource& slotSource(Slot slot);
RecordSink& slotSink(Slot slot);

// For a slot opened "keep": the length of its file (0 for what is not a
// regular file), and `length` bytes of it from `offset` (fewer at its end).
// A failing read is the read stop.
std::uint64_t slotFileLength(Slot slot);
std::string slotBytes(Slot slot, std::uint64_t offset, std::size_t length);

// For a slot opened "keep": cuts its regular file to `length` bytes and
// goes on writing after them. A failing cut is the write stop.
void cutSlotTo(Slot slot, std::uint64_t length);

// The full path that the slot's reports name.
const std::string& slotFileName(Slot slot);

// Closes every slot that holds a file, keeping the files. Raises the close
// stop of the first close that fails, after trying every slot.
void closeAllSlots();

// Closes the descriptors of every held slot. Async-signal-safe, for the
// ending of the run by a keyboard interrupt.
void closeSlotsForSignal();

}  // namespace kavenor
