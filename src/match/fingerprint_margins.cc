#include "match/fingerprint_margins.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "match/pairing.h"
#include "match/tolerance.h"

namespace kavenor {
namespace {

struct Entry {
  double value;
  std::int32_t position;  // from 1
};

// The finite Fingerprints of `table` in ascending order, equal values in
// isomer order.
std::vector<Entry> sortedFinite(std::span<const double> table) {
  std::vector<Entry> entries;
  entries.reserve(table.size());
  for (std::size_t k = 0; k < table.size(); ++k) {
    if (std::isfinite(table[k])) {
      entries.push_back({table[k], static_cast<std::int32_t>(k + 1)});
    }
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.value < b.value || (a.value == b.value && a.position < b.position);
  });
  return entries;
}

// |a - b| rounded as the matching rounds it.
double gapOf(double a, double b) { return std::fabs(a - b); }

IsomerPair pairOf(const Entry& a, const Entry& b) {
  const Entry& low = a.position < b.position ? a : b;
  const Entry& high = a.position < b.position ? b : a;
  return {low.position, high.position, low.value, high.value, gapOf(a.value, b.value)};
}

// Pairs of sorted entries closer than `limit`. For sorted finite values the
// rounded difference v[j] - v[i] falls as i rises and rises with j, so the
// partners of each j closer than the limit form a run that ends at j.
std::int64_t pairsCloserThan(const std::vector<Entry>& sorted, double limit) {
  std::int64_t count = 0;
  std::size_t low = 0;
  for (std::size_t j = 0; j < sorted.size(); ++j) {
    while (low < j && !(gapOf(sorted[j].value, sorted[low].value) < limit)) ++low;
    count += static_cast<std::int64_t>(j - low);
  }
  return count;
}

std::vector<IsomerPair> closestNeighbours(const std::vector<Entry>& sorted, std::size_t count) {
  std::vector<IsomerPair> pairs;
  for (std::size_t k = 1; k < sorted.size(); ++k) pairs.push_back(pairOf(sorted[k - 1], sorted[k]));
  auto before = [](const IsomerPair& a, const IsomerPair& b) {
    if (a.gap != b.gap) return a.gap < b.gap;
    return a.first != b.first ? a.first < b.first : a.second < b.second;
  };
  const std::size_t kept = std::min(count, pairs.size());
  std::partial_sort(pairs.begin(), pairs.begin() + static_cast<std::ptrdiff_t>(kept), pairs.end(),
                    before);
  pairs.resize(kept);
  return pairs;
}

std::vector<IsomerGap> nearestGaps(const std::vector<Entry>& sorted) {
  std::vector<IsomerGap> gaps;
  if (sorted.size() < 2) return gaps;
  for (std::size_t k = 0; k < sorted.size(); ++k) {
    double gap = k > 0 ? gapOf(sorted[k].value, sorted[k - 1].value) : std::numeric_limits<double>::infinity();
    if (k + 1 < sorted.size()) gap = std::min(gap, gapOf(sorted[k].value, sorted[k + 1].value));
    gaps.push_back({sorted[k].position, gap});
  }
  std::sort(gaps.begin(), gaps.end(),
            [](const IsomerGap& a, const IsomerGap& b) { return a.isomer < b.isomer; });
  return gaps;
}

}  // namespace

ListMargins listMargins(std::span<const double> table, std::size_t closest_count) {
  ListMargins margins;
  const std::vector<Entry> sorted = sortedFinite(table);
  margins.isomers = static_cast<std::int32_t>(table.size());
  margins.not_finite = static_cast<std::int32_t>(table.size() - sorted.size());
  margins.closest = closestNeighbours(sorted, closest_count);
  for (std::size_t k = 0; k < kMarginMultiples.size(); ++k) {
    margins.within[k] = pairsCloserThan(sorted, kMarginMultiples[k] * kMatchTolerance);
  }
  margins.nearest = nearestGaps(sorted);
  return margins;
}

namespace {

// The finite Fingerprints of the other list in value order, with the place
// of every position in that order, for the runner-up search.
class SortedOther {
 public:
  explicit SortedOther(std::span<const double> other)
      : sorted_(sortedFinite(other)), rank_(other.size() + 1, 0) {
    for (std::size_t k = 0; k < sorted_.size(); ++k) rank_[sorted_[k].position] = k;
  }

  // The nearest entry to finite `x` apart from the one at `partner`; none
  // when no other entry exists.
  std::optional<Entry> nearestBesides(double x, std::int32_t partner) const {
    const std::size_t skip = rank_[partner];
    auto split = std::partition_point(sorted_.begin(), sorted_.end(),
                                      [x](const Entry& e) { return e.value < x; });
    std::ptrdiff_t below = (split - sorted_.begin()) - 1;
    std::size_t above = static_cast<std::size_t>(split - sorted_.begin());
    if (below >= 0 && static_cast<std::size_t>(below) == skip) --below;
    if (above == skip) ++above;
    std::optional<Entry> best;
    if (below >= 0) best = sorted_[static_cast<std::size_t>(below)];
    if (above < sorted_.size()) {
      const Entry& candidate = sorted_[above];
      if (!best || gapOf(x, candidate.value) < gapOf(x, best->value)) best = candidate;
    }
    return best;
  }

 private:
  std::vector<Entry> sorted_;
  std::vector<std::size_t> rank_;  // rank_[position]: place in sorted_
};

void notePairedDifference(PairingMargins& margins, const IsomerPair& pair) {
  margins.partner_differences.push_back({pair.first, pair.gap});
  if (!margins.largest_difference || pair.gap > margins.largest_difference->gap) {
    margins.largest_difference = pair;
  }
}

void noteRunnerUp(PairingMargins& margins, const RunnerUp& runner_up) {
  margins.runner_up_gaps.push_back({runner_up.isomer, runner_up.gap});
  if (fingerprintsAgree(runner_up.gap, 0.0)) ++margins.ambiguous;
  if (!margins.smallest_runner_up || runner_up.gap < margins.smallest_runner_up->gap) {
    margins.smallest_runner_up = runner_up;
  }
}

}  // namespace

PairingMargins pairingMargins(std::span<const double> current, std::span<const double> other) {
  PairingMargins margins;
  // The pairing itself, claims included, is the program's (pairing.h).
  std::vector<std::int32_t> link(other.size());
  const Pairing pairing = pairFingerprints(current, other, link);
  const SortedOther sorted(other);
  for (std::size_t k = 0; k < current.size(); ++k) {
    const std::int32_t isomer = static_cast<std::int32_t>(k + 1);
    const double x = current[k];
    const PairingLine& line = pairing.lines[k];
    const std::int32_t partner = line.partner;
    if (partner == 0) {
      ++margins.unpaired;
      continue;
    }
    ++margins.paired;
    if (line.earlier != 0) ++margins.claimed_again;
    const double y = other[partner - 1];
    notePairedDifference(margins, {isomer, partner, x, y, gapOf(x, y)});
    if (std::optional<Entry> next = sorted.nearestBesides(x, partner)) {
      noteRunnerUp(margins, {isomer, partner, next->position, gapOf(x, next->value)});
    }
  }
  return margins;
}

}  // namespace kavenor
