// The pairing of the current input with the other one by exact classes.
#pragma once

#include <cstdint>
#include <vector>

#include "isomer_code/exact_classes.h"
#include "match/pairing.h"

namespace kavenor::exact {

// Isomers of one input that are isomorphic to each other, by number, ascending.
using IsomorphicGroup = std::vector<std::int32_t>;

struct ExactPairing {
  // As the relation file shows it: in each class, the k-th isomer of the
  // current input (in order) is paired with the k-th of the other input;
  // one beyond the other input's count is paired with the class's last
  // isomer there, as already linked, and one of a class with none there
  // has no partner.
  Pairing pairing;
  std::vector<IsomorphicGroup> current_groups;  // classes with two or more in the current input
  std::vector<IsomorphicGroup> other_groups;    // likewise in the other input
  std::int64_t paired = 0;                      // current isomers with a partner
  std::int64_t other_unclaimed = 0;             // other isomers that no current isomer claims
  // Both inputs hold the same isomers one to one.
  bool oneToOne() const {
    return !pairing.unpaired && !pairing.claimed_twice && other_unclaimed == 0 &&
           current_groups.empty() && other_groups.empty();
  }
};

ExactPairing pairByClasses(const ExactClasses& classes);

}  // namespace kavenor::exact
