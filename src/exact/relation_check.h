// The check of a relation file that kavenor wrote against the exact pairing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "isomer_code/exact_classes.h"
#include "isomer_code/exact_pairing.h"

namespace kavenor::exact {

struct RelationCheck {
  std::vector<std::string> findings;  // one line each, in the order of the relation file
  std::int64_t links = 0;             // pair records read
  std::int64_t wrong = 0;             // pairs of isomers that are not isomorphic
  std::int64_t resolved = 0;          // already-linked warnings, each resolved
  std::int64_t missed = 0;            // no-partner records of isomers that have an exact partner
};

// Reads `text` (the records of a relation file: pairs, no-partner records
// and already-linked warnings, LF or CR LF line ends) and compares every
// record with `classes`; `pairing` gives the exact partners named. Throws
// InputRefusal, naming `name` and what is wrong, for a file that is not
// whole (relation/relation_layout.h: a line of another kind, an isomer number
// outside the inputs, a cut, isomers of `current` missing, duplicated or
// out of order), before any record is compared.
RelationCheck checkRelation(std::string_view text, const std::string& name,
                            const std::string& current, const ExactClasses& classes,
                            const ExactPairing& pairing);

}  // namespace kavenor::exact
