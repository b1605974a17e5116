// The compute branch's progress on standard error: one line when SIGUSR1
// asks for it, and, when standard error is a terminal and standard output
// is not, the same line kept up to date in place.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace kavenor {

class ProgressReport {
 public:
  // For a loop over `total` isomers, of which the files held `done` before
  // it started (a resumed run); the clock starts now. Needs the progress
  // request installed (progress_signal.h).
  ProgressReport(std::int32_t total, std::int32_t done);
  // Erases the line kept in place, at the end of the loop or at a stop.
  ~ProgressReport();
  ProgressReport(const ProgressReport&) = delete;
  ProgressReport& operator=(const ProgressReport&) = delete;

  // Called by the main flow after the record of `isomer` is written: writes
  // the line asked for by SIGUSR1 since the last call, and brings the line
  // in place up to date at most four times a second.
  void written(std::int32_t isomer);

  // The text of the line for `isomer` records written after `elapsed` (no
  // tag, no line end):
  // isomers done of the total, the rate of this run, the time elapsed and
  // the estimated time remaining.
  std::string line(std::int32_t isomer, std::chrono::steady_clock::duration elapsed) const;

 private:
  std::int32_t total_;
  std::int32_t done_;
  bool live_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point shown_;
};

}  // namespace kavenor
