// The ranks of named isomers by their canonical spirals, and whether the
// isomers of each atom count make a complete set.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "names_core/isomer_name.h"
#include "names_core/published_counts.h"

namespace kavenor::names {

// 0 where an isomer has no rank.
struct Ranks {
  std::vector<std::uint32_t> general;  // among the isomers of its atom count
  std::vector<std::uint32_t> ipr;      // among those with isolated pentagons
};

// What the isomers of one atom count are.
struct AtomCountSet {
  std::int32_t atoms = 0;
  std::uint64_t isomers = 0;
  std::uint64_t distinct = 0;        // different isomers: spirals, and those without one
  std::uint64_t ipr_isomers = 0;
  std::uint64_t ipr_distinct = 0;
  std::uint64_t without_spiral = 0;
  std::optional<std::uint64_t> published;      // the count of all its isomers
  std::optional<std::uint64_t> published_ipr;  // and of the IPR ones
  bool complete = false;  // the distinct isomers (IPR ones, ranking them only) are all there are
};

struct Ranking {
  Ranks ranks;
  std::vector<AtomCountSet> sets;  // by rising atom count
};

// Ranks `names`: an isomer's rank is the place of its canonical spiral
// among the different spirals of its atom count (the spiral with the
// smallest pentagon places first; repeats of one isomer share its rank),
// which for a complete set is its number in the Atlas of Fullerenes; its
// IPR rank likewise among the IPR isomers. With `ipr_only` the general
// ranks are left 0 and completeness is judged by the IPR isomers alone. An
// isomer without a spiral has no rank.
Ranking rankIsomers(const std::vector<IsomerName>& names, bool ipr_only);

}  // namespace kavenor::names
