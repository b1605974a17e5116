/*
 * Reports how far the compute loop is, from a clock started with the object and the number of the
 * isomer last written. The main flow calls written after each record; that call answers a pending
 * request with a full line and redraws the live line once its interval has passed.
 */
#include "app/progress_report.h"

#include <unistd.h>

#include <cstdio>

#include "app/messages.h"
#include "runtime/progress_signal.h"
#include "runtime/report.h"

namespace kavenor {
namespace {

constexpr auto kLiveInterval = std::chrono::milliseconds(250);

// Seconds as H:MM:SS.
std::string clockText(double seconds) {
  // Rounded to the nearest second before it is split, so 59.6 becomes 60 and prints as 0:01:00,
  // not as 0:00:60.
  const auto whole = static_cast<long long>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                whole % 60);
  return text;
}

}  // namespace

ProgressReport::ProgressReport(std::int32_t total, std::int32_t done)
    : total_(total),
      done_(done),
      live_(::isatty(STDERR_FILENO) == 1 && ::isatty(STDOUT_FILENO) != 1),
      start_(std::chrono::steady_clock::now()),
      shown_(start_) {
  static_cast<void>(takeProgressRequest());  // a request before the loop asked for nothing
}

ProgressReport::~ProgressReport() { clearLiveLine(); }

std::string ProgressReport::line(std::int32_t isomer,
                                 std::chrono::steady_clock::duration elapsed) const {
  const double seconds = std::chrono::duration<double>(elapsed).count();
  // Isomers held from an earlier run took no time in this one and are left out of the rate: with
  // 1000 held, isomer 1200 after 10 s gives 20.0 isomers/s, and a total of 2000 leaves 40 s.
  const double computed = isomer - done_;
  const double rate = seconds > 0 ? computed / seconds : 0;
  char numbers[160];
  std::snprintf(numbers, sizeof numbers, "%d%s%d%s%.1f%s", isomer, messages::kProgressOf, total_,
                messages::kProgressDone, rate, messages::kProgressRate);
  std::string text = numbers + clockText(seconds) + messages::kProgressElapsed;
  if (rate > 0) {
    text += clockText((total_ - isomer) / rate) + messages::kProgressRemaining;
  } else {
    text += messages::kProgressNoEstimate;
  }
  return text;
}

void ProgressReport::written(std::int32_t isomer) {
  const bool asked = takeProgressRequest();
  if (!asked && !live_) return;
  const auto now = std::chrono::steady_clock::now();
  if (asked) {
    reportLine(line(isomer, now - start_));
    // Dating the last display back by one interval makes the test below true, so a live line is
    // redrawn at once after the reported line.
    shown_ = now - kLiveInterval;
  }
  if (live_ && now - shown_ >= kLiveInterval) {
    const std::string text = std::string(reportTag()) + ": " + line(isomer, now - start_);
    showLiveLine(text.data(), text.size());
    shown_ = now;
  }
}

}  // namespace kavenor
