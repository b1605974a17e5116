/*
 * Collects benchmark results as rows and prints them as one aligned table. addTarget and addFigure
 * append rows in call order; print sizes the columns to the longest text, adds the core counts and
 * the solver build, and returns the overall verdict, which a single missed target turns to false.
 */
#include "summary.h"

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <utility>

#include "app/isomer_loop.h"
#include "spectra/solver_concurrency.h"
#include "runtime/available_cores.h"

namespace kavenor::bench {
namespace {

const char* verdictText(Verdict verdict) {
  switch (verdict) {
    case Verdict::kPass: return "PASS";
    case Verdict::kFail: return "FAIL";
    case Verdict::kReport: return "-";
  }
  // Reached only by a value outside the enumerators, for which the switch returns nothing.
  return "?";
}

}  // namespace

void Summary::addTarget(std::string what, std::string measured, std::string target,
                        bool pass) {
  rows_.push_back({std::move(what), std::move(measured), std::move(target),
                   pass ? Verdict::kPass : Verdict::kFail});
}

void Summary::addFigure(std::string what, std::string measured) {
  rows_.push_back({std::move(what), std::move(measured), "", Verdict::kReport});
}

bool Summary::print() const {
  // The starting widths are the lengths of the headings, so the columns stay aligned when all rows
  // are shorter.
  std::size_t what_width = 6, measured_width = 8, target_width = 6;
  for (const SummaryRow& row : rows_) {
    what_width = std::max(what_width, row.what.size());
    measured_width = std::max(measured_width, row.measured.size());
    target_width = std::max(target_width, row.target.size());
  }
  const int w1 = static_cast<int>(what_width), w2 = static_cast<int>(measured_width),
            w3 = static_cast<int>(target_width);
  std::printf("\n== Summary ==\n");
  std::printf("%-*s  %-*s  %-*s  %s\n", w1, "figure", w2, "measured", w3, "target",
              "verdict");
  bool all_pass = true;
  for (const SummaryRow& row : rows_) {
    std::printf("%-*s  %-*s  %-*s  %s\n", w1, row.what.c_str(), w2, row.measured.c_str(),
                w3, row.target.c_str(), verdictText(row.verdict));
    // Only kFail counts: figures without a target leave the result alone, and a table without
    // targets passes.
    all_pass = all_pass && row.verdict != Verdict::kFail;
  }
  std::printf("cores: %u online, %u in the affinity mask, %u usable workers\n",
              std::thread::hardware_concurrency(), availableCores(), usableSolverThreads());
  std::printf("LAPACK build: %s\n", solverBuildName());
  std::printf("all targets: %s\n", all_pass ? "PASS" : "FAIL");
  std::fflush(stdout);
  return all_pass;
}

// Rounds as printf does: 2.346 with 2 decimals gives 2.35.
std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace kavenor::bench
