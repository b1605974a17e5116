// The run-time stop that a piece of code ends in, for tests of the parts
// that raise stops.
#pragma once

#include <optional>

#include "records/run_stop.h"

namespace kavenor {

// The stop that `action()` raises, or nothing when it returns.
template <class Action>
std::optional<RunStop> stopOf(Action action) {
  try {
    action();
  } catch (const RunStop& stop) {
    return stop;
  }
  return std::nullopt;
}

}  // namespace kavenor
