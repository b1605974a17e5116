/*
 * Sorts indices into the names rather than the names themselves, then walks them once, so that
 * repeats and the isomers of one atom count lie side by side. A set opens when the atom count
 * changes and is judged complete or not when the next one opens or the walk ends.
 */
#include "names_core/ranking.h"

#include <algorithm>
#include <numeric>

namespace kavenor::names {

namespace {

// The order of the ranks: by atom count, the isomers with a spiral first,
// by their pentagon places.
bool before(const IsomerName& a, const IsomerName& b) {
  if (a.atoms != b.atoms) return a.atoms < b.atoms;
  // Isomers without a spiral go last within their atom count, so they never stand between two
  // repeats.
  if (a.hasSpiral() != b.hasSpiral()) return a.hasSpiral();
  return a.places < b.places;
}

bool sameSpiral(const IsomerName& a, const IsomerName& b) {
  return a.atoms == b.atoms && a.hasSpiral() && b.hasSpiral() && a.places == b.places;
}

void judge(AtomCountSet& set, bool ipr_only) {
  if (ipr_only) {
    // A set without IPR isomers would equal a published count of 0, so 0 is ruled out: the one
    // isomer of 20 atoms does not make a complete IPR set.
    set.complete = set.published_ipr && *set.published_ipr > 0 && set.ipr_distinct == *set.published_ipr;
  } else {
    set.complete = set.published && *set.published > 0 && set.distinct == *set.published;
  }
}

}  // namespace

Ranking rankIsomers(const std::vector<IsomerName>& names, bool ipr_only) {
  Ranking ranking;
  const std::size_t count = names.size();
  ranking.ranks.general.assign(count, 0);
  ranking.ranks.ipr.assign(count, 0);
  std::vector<std::uint32_t> sorted(count);
  std::iota(sorted.begin(), sorted.end(), 0u);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return before(names[a], names[b]); });
  std::uint32_t rank = 0;
  std::uint32_t ipr_rank = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const IsomerName& name = names[sorted[k]];
    const bool repeat = k > 0 && sameSpiral(names[sorted[k - 1]], name);
    if (ranking.sets.empty() || ranking.sets.back().atoms != name.atoms) {
      if (!ranking.sets.empty()) judge(ranking.sets.back(), ipr_only);
      AtomCountSet set;
      set.atoms = name.atoms;
      set.published = publishedIsomerCount(name.atoms);
      set.published_ipr = publishedIprCount(name.atoms);
      ranking.sets.push_back(set);
      rank = 0;
      ipr_rank = 0;
    }
    AtomCountSet& set = ranking.sets.back();
    ++set.isomers;
    set.ipr_isomers += name.ipr;
    if (!repeat) {
      ++set.distinct;
      set.ipr_distinct += name.ipr;
    }
    if (!name.hasSpiral()) {
      ++set.without_spiral;
      continue;
    }
    // Spirals A, A, B get the ranks 1, 1, 2; if B alone is IPR, its IPR rank is 1.
    if (!repeat) {
      ++rank;
      ipr_rank += name.ipr;
    }
    if (!ipr_only) ranking.ranks.general[sorted[k]] = rank;
    if (name.ipr) ranking.ranks.ipr[sorted[k]] = ipr_rank;
  }
  if (!ranking.sets.empty()) judge(ranking.sets.back(), ipr_only);
  return ranking;
}

}  // namespace kavenor::names
