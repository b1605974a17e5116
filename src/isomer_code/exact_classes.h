// Which isomers of two inputs are isomorphic: one class per canonical code.
#pragma once

#include <cstdint>
#include <vector>

namespace kavenor::exact {

// The class of every isomer of both inputs (isomer k at k - 1): two
// isomers, of the same input or not, have the same class exactly when
// their canonical codes are equal.
struct ExactClasses {
  std::vector<std::uint32_t> current;
  std::vector<std::uint32_t> other;
  std::uint64_t confirmed = 0;          // isomers whose code was recomputed and compared
  std::uint64_t digest_collisions = 0;  // digest groups that held different codes
};

}  // namespace kavenor::exact
