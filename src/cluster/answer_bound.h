// How long rank 0 lets a compute rank hold batches without an answer
// before it gives up on the rank (stopped, frozen or starved of its cores)
// and has the batches computed elsewhere.
#pragma once

#include <chrono>

namespace kavenor {

// The bound is kTimesExpected times the expected time of a batch from its
// sending to its answer, and never less than kFewestSeconds. The expected
// time is the mean of the measured times (each batch that came back), or,
// before any came back, the cost model's time of a batch times the batches
// a rank may hold (the last one sent waits behind the others). Not
// thread-safe: the dispatcher's thread alone uses it.
class AnswerBound {
 public:
  static constexpr double kFewestSeconds = 5.0;
  static constexpr double kTimesExpected = 10.0;

  // `modelled_seconds`: the time of a whole round of held batches by the
  // cost model.
  explicit AnswerBound(double modelled_seconds = 0.0) : modelled_(modelled_seconds) {}

  // A batch came back `seconds` after it was sent.
  void measured(double seconds);

  // The bound as it stands.
  std::chrono::steady_clock::duration bound() const;

 private:
  double modelled_;
  double sum_ = 0.0;
  long count_ = 0;
};

}  // namespace kavenor
