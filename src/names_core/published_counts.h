// The published counts of fullerene isomers that this project can check:
// only those that the complete sets it is tested on confirm.
#pragma once

#include <cstdint>
#include <optional>

namespace kavenor::names {

// All isomers with `atoms` atoms, when the count is known here.
std::optional<std::uint64_t> publishedIsomerCount(std::int32_t atoms);

// The isomers with isolated pentagons, when the count is known here.
std::optional<std::uint64_t> publishedIprCount(std::int32_t atoms);

}  // namespace kavenor::names
