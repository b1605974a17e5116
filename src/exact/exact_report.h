// The short report of kavenor-exact, one line each, without the program's tag.
#pragma once

#include <string>
#include <vector>

#include "isomer_code/exact_classes.h"
#include "isomer_code/exact_pairing.h"
#include "exact/isomer_digests.h"
#include "exact/relation_check.h"

namespace kavenor::exact {

// Groups listed in full before the rest are only counted.
inline constexpr std::size_t kGroupsShown = 20;

// What the report says of an input: kept when its entries are freed.
struct InputCounts {
  std::size_t isomers = 0;
  std::uint64_t embedded_by_library = 0;
};
InputCounts countsOf(const FileDigests& digests);

// The report lines of a pairing of `current` (named so) with `other`.
std::vector<std::string> pairingReport(const std::string& current_name, const InputCounts& current,
                                       const std::string& other_name, const InputCounts& other,
                                       const ExactPairing& pairing, const std::string& relation);

// The line on the confirmation: isomers whose codes were compared in full,
// and digest groups that held different codes.
std::string confirmationLine(const ExactClasses& classes);

// The summary line of a check of the relation file `name`.
std::string checkSummary(const std::string& name, const RelationCheck& check);

}  // namespace kavenor::exact
