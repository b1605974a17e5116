// The exit status of kavenor-margin: the verdict for a script.
#pragma once

#include <span>

#include "command/exit_status.h"
#include "match/fingerprint_margins.h"

namespace kavenor {

// The verdict as the frame's exit statuses (command/exit_status.h):
// kExitSuccess when every list is free of agreeing pairs and of NaN or
// infinite Fingerprints and, with two files, every isomer is paired with a
// partner of its own and no second agreeing candidate; kExitDifference for
// anything else the report warns about (pairs within the tolerance in a
// list, Fingerprints that agree with nothing, isomers without partner,
// partners claimed again, ambiguous pairs).
// The status for the margins of the lists read and, when two files were
// given, of their pairing (null for one file).
int marginStatus(std::span<const ListMargins> lists, const PairingMargins* pairing);

}  // namespace kavenor
