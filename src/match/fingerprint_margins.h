// How close a list of Fingerprints, and the pairing of two lists, come to
// the tolerance of the matching. Pure computations over tables in memory.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kavenor {

// The multiples of the tolerance that the margins count pairs within.
inline constexpr std::array<double, 4> kMarginMultiples = {1.0, 10.0, 100.0, 1000.0};

// Two isomers (1-based positions) and how far apart their Fingerprints are.
struct IsomerPair {
  std::int32_t first = 0;
  std::int32_t second = 0;
  double first_value = 0.0;
  double second_value = 0.0;
  double gap = 0.0;  // |first_value - second_value|, rounded as the matching does
};

// One isomer and the gap that concerns it (to its nearest neighbour, or to
// the runner-up of the other list).
struct IsomerGap {
  std::int32_t isomer = 0;
  double gap = 0.0;
};

struct ListMargins {
  std::int32_t isomers = 0;
  // Fingerprints that are NaN or infinite: they agree with nothing and take
  // no part in the figures below.
  std::int32_t not_finite = 0;
  // The closest pairs of Fingerprints that are neighbours in value order,
  // smallest gap first (the closest pair of all is the first).
  std::vector<IsomerPair> closest;
  // within[k]: pairs of different isomers whose gap is strictly below
  // kMarginMultiples[k] times the tolerance (k = 0: the pairs that agree).
  std::array<std::int64_t, kMarginMultiples.size()> within{};
  // For every finite Fingerprint, the gap to the nearest other one of the
  // list, in isomer order; empty with fewer than two finite Fingerprints.
  std::vector<IsomerGap> nearest;
};

// The margins of one list; `closest_count` bounds the pairs listed.
ListMargins listMargins(std::span<const double> table, std::size_t closest_count);

// The runner-up of a paired isomer: the nearest Fingerprint of the other
// list apart from the partner that the first-match rule chose.
struct RunnerUp {
  std::int32_t isomer = 0;     // in the current list
  std::int32_t partner = 0;    // in the other list
  std::int32_t runner_up = 0;  // in the other list
  double gap = 0.0;            // between the isomer and the runner-up
};

struct PairingMargins {
  std::int32_t paired = 0;
  std::int32_t unpaired = 0;
  // Paired isomers whose partner an earlier isomer had claimed already.
  std::int32_t claimed_again = 0;
  // Paired isomers whose runner-up agrees within the tolerance as well.
  std::int32_t ambiguous = 0;
  // The pair (current, other) whose Fingerprints differ most.
  std::optional<IsomerPair> largest_difference;
  // The smallest runner-up gap of all paired isomers; none when the other
  // list has no second finite Fingerprint.
  std::optional<RunnerUp> smallest_runner_up;
  // The runner-up gap of every paired isomer that has a runner-up, in
  // current isomer order.
  std::vector<IsomerGap> runner_up_gaps;
  // The difference between every paired isomer and its partner, in current
  // isomer order.
  std::vector<IsomerGap> partner_differences;
};

// The margins of the pairing that the matching makes: each isomer of
// `current` linked to the first isomer of `other` that agrees within the
// tolerance, exactly as the matching links them.
PairingMargins pairingMargins(std::span<const double> current, std::span<const double> other);

}  // namespace kavenor
