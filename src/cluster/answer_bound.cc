/*
 * Averages measured batch times into the wait allowed for an answer.
 */
#include "cluster/answer_bound.h"

#include <algorithm>

namespace kavenor {

void AnswerBound::measured(double seconds) {
  sum_ += seconds;
  ++count_;
}

std::chrono::steady_clock::duration AnswerBound::bound() const {
  const double expected = count_ > 0 ? sum_ / static_cast<double>(count_) : modelled_;
  // A mean of 0.2 s gives 2 s, raised to 5; 0.8 s gives 8.
  const double seconds = std::max(kFewestSeconds, kTimesExpected * expected);
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(seconds));
}

}  // namespace kavenor
