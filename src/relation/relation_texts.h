// The texts of the relation file's records. The already-linked warning is
// also the console's line in the dialogue.
#pragma once

namespace kavenor::relation {

// The width of every isomer number of a record, right-aligned.
inline constexpr int kNumberWidth = 12;

// "Warning: The isomer" PARTNER " in another file has already linked to
// isomer" EARLIER " in current file".
inline constexpr const char* kLinkedBefore = "Warning: The isomer";
inline constexpr const char* kLinkedMiddle = " in another file has already linked to isomer";
inline constexpr const char* kLinkedAfter = " in current file";
// After the isomer's number in the record of an isomer without a partner.
inline constexpr const char* kNoPartnerMark = "  ????????";

}  // namespace kavenor::relation
