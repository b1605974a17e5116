// The exit status of kavenor-margin: the verdict for a script.
#pragma once

#include <span>

#include "match/fingerprint_margins.h"

namespace kavenor {

// Every list free of agreeing pairs and of NaN or infinite Fingerprints,
// and, with two files, every isomer paired with a partner of its own and
// no second agreeing candidate.
inline constexpr int kMarginSafe = 0;
// Anything else the report warns about: pairs within the tolerance in a
// list, Fingerprints that agree with nothing, isomers without partner,
// partners claimed again, ambiguous pairs.
inline constexpr int kMarginWarnings = 1;
// Bad usage, a file that cannot be read, a report or picture that cannot
// be written, an interrupt (then 128 + the signal's number instead).
inline constexpr int kMarginFailure = 2;

// The status for the margins of the lists read and, when two files were
// given, of their pairing (null for one file).
int marginStatus(std::span<const ListMargins> lists, const PairingMargins* pairing);

}  // namespace kavenor
