// The split of a digest group by the codes themselves: isomers whose codes
// share a digest are one class only when the codes are equal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kavenor::exact {

// For each code of `codes`, in order, the index of the first code equal to
// it (its own index for the first of its kind). More than one kind of code
// in a group is a digest collision.
std::vector<std::size_t> firstOfEqualCodes(std::span<const std::vector<std::uint32_t>> codes);

}  // namespace kavenor::exact
