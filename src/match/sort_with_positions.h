// Sorting a table of Fingerprints in place, each value carrying its
// position along, without memory beyond a few words of stack.
#pragma once

#include <cstdint>
#include <span>

namespace kavenor {

// Puts `values` in ascending order (by <, so -0.0 and 0.0 count as equal and
// keep no particular order) and applies the same permutation to
// `positions`, which has as many entries. No value may be NaN. Expected
// time O(n log n), also when many values are equal; the order among equal
// values is unspecified.
void sortWithPositions(std::span<double> values, std::span<std::int32_t> positions);

}  // namespace kavenor
