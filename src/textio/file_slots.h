// The three numbered file slots that hold the program's open text files.
#pragma once

#include <string>
#include <string_view>

#include "textio/record_sink.h"
#include "textio/record_source.h"

namespace kavenor {

enum class OpenStatus {
  kOld,      // an existing file, read from its start
  kReplace,  // created when missing, emptied in place when present
};

inline constexpr int kFirstSlot = 10;
inline constexpr int kLastSlot = 12;

// Opens `name` (trimmed and resolved, see slot_names.h) in slot `unit`,
// which must be empty. Every failure ends the run with the open stop that
// matches the platform's reason. While the slot holds the file, other
// processes that honour advisory locks cannot take it for writing.
void openSlot(int unit, std::string_view name, OpenStatus status);

// Closes the slot's file and keeps it; does nothing on an empty slot. A
// failing close is the close stop.
void closeSlot(int unit);

// The source of a slot opened "old" and the sink of one opened "replace".
RecordSource& slotSource(int unit);
RecordSink& slotSink(int unit);

// The full path that the slot's reports name.
const std::string& slotFileName(int unit);

// Closes every slot that holds a file, keeping the files. Raises the close
// stop of the first close that fails, after trying every slot.
void closeAllSlots();

// Closes the descriptors of every held slot. Async-signal-safe, for the
// ending of the run by a keyboard interrupt.
void closeSlotsForSignal();

}  // namespace kavenor
