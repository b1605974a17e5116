// The plain first-match scan over the other file's Fingerprints: the rule
// itself, the reference for the indexed search in tests and benchmarks.
#pragma once

#include <cstdint>
#include <span>

namespace kavenor {

// The smallest position j (from 1, at other[j - 1]) whose Fingerprint agrees
// with `fingerprint`, or 0 when none does.
std::int32_t firstPartnerByScan(double fingerprint, std::span<const double> other);

}  // namespace kavenor
