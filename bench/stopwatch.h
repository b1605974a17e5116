// Wall-clock time of a piece of work, for the benchmarks.
#pragma once

#include <chrono>

namespace kavenor::bench {

// Seconds taken by `work()`, measured on the steady clock.
template <class Work>
double secondsOf(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(end - start).count();
}

}  // namespace kavenor::bench
