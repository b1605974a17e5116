// The plain first-match scan over the other file's Fingerprints: the rule
// itself, kept as the reference for the indexed search.
#pragma once

#include <cstdint>

namespace kavenor {

// The smallest position j (from 1) of `other` whose Fingerprint agrees with
// `fingerprint`, or 0 when none does.
std::int32_t firstPartnerByScan(double fingerprint, const double* other,
                                std::int32_t count);

}  // namespace kavenor
