// Which isomers of two inputs are isomorphic: one class per canonical code.
#pragma once

#include <cstdint>
#include <vector>

#include "isomer_code/digest_groups.h"

namespace kavenor::exact {

// The class of every isomer of both inputs (isomer k at k - 1): two
// isomers, of the same input or not, have the same class exactly when
// their canonical codes are equal. A class is a position in `order`, whose
// runs of one digest the classes split; the members of a class lie in one
// run. The class of the member at each run's first position bears
// kRunStart, which classValue() takes off.
struct ExactClasses {
  std::vector<std::uint32_t> current;
  std::vector<std::uint32_t> other;
  DigestOrder order;
  std::uint64_t confirmed = 0;          // isomers whose code was recomputed and compared
  std::uint64_t digest_collisions = 0;  // digest groups that held different codes
};

}  // namespace kavenor::exact
