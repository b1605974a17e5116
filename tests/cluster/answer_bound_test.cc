// The answer bound: the floor, the cost model before the first answer, the
// mean of measured times after it.
#include "cluster/answer_bound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>

namespace kavenor {
namespace {

struct BoundCase {
  const char* name;
  double modelled;
  std::initializer_list<double> measured;
  double seconds;
};

void PrintTo(const BoundCase& c, std::ostream* out) { *out << c.name; }

// Worked case: answers of 1.0 and 2.0 s have the mean 1.5 s, so the modelled 16.0 s must drop out
// entirely; averaged in as a third value it would give about 6.3 s.
const BoundCase kBoundCases[] = {
    {"FloorBeforeAnyAnswer", 0.03, {}, AnswerBound::kFewestSeconds},
    {"ModelBeforeAnyAnswer", 16.0, {}, 16.0 * AnswerBound::kTimesExpected},
    {"FloorForShortBatches", 0.03, {0.01, 0.02}, AnswerBound::kFewestSeconds},
    {"MeasuredMeanReplacesTheModel", 16.0, {1.0, 2.0}, 1.5 * AnswerBound::kTimesExpected},
};

class AnswerBoundCase : public ::testing::TestWithParam<BoundCase> {};

TEST_P(AnswerBoundCase, IsTheExpectedTimeManyTimesOverAndNeverBelowTheFloor) {
  const BoundCase& c = GetParam();
  AnswerBound bound(c.modelled);
  // With an empty list nothing is fed in, so the bound still rests on the modelled time alone.
  for (double seconds : c.measured) bound.measured(seconds);
  // The bound is a chrono duration, so it is turned into seconds as a double and compared with a
  // small tolerance.
  EXPECT_NEAR(std::chrono::duration<double>(bound.bound()).count(), c.seconds, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Bounds, AnswerBoundCase, ::testing::ValuesIn(kBoundCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kavenor
