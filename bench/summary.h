// The closing table of the benchmarks: each target with its figure and
// verdict, and the figures that are reported without a target.
#pragma once

#include <string>
#include <vector>

namespace kavenor::bench {

enum class Verdict { kPass, kFail, kReport };

struct SummaryRow {
  std::string what;
  std::string measured;
  std::string target;  // empty for a figure without a target
  Verdict verdict = Verdict::kReport;
};

class Summary {
 public:
  // A target met when `pass`.
  void addTarget(std::string what, std::string measured, std::string target, bool pass);
  // A figure without a target.
  void addFigure(std::string what, std::string measured);

  // Prints the table, the core counts and the solver build. Returns true
  // when every target passed.
  bool print() const;

 private:
  std::vector<SummaryRow> rows_;
};

// `value` with `decimals` digits after the point.
std::string fixed(double value, int decimals);

}  // namespace kavenor::bench
