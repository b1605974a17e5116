// The routines of the main flow that are active at any moment, kept so that
// a report can list them after a stop or an interrupt.
#pragma once

#include <cstddef>
#include <source_location>

namespace kavenor {

struct RoutineEntry {
  const char* module = "";
  const void* address = nullptr;
  const char* routine = "";
  unsigned line = 0;
  const char* file = "";
};

inline constexpr std::size_t kMaxRoutineDepth = 32;

// A copy of the active routines, innermost last.
struct RoutineSnapshot {
  RoutineEntry entries[kMaxRoutineDepth];
  std::size_t depth = 0;
};

class RoutineStack {
 public:
  // The routines active now. Safe to call only from the main flow.
  static RoutineSnapshot snapshot();
  // Writes the heading and one line per routine, innermost first, to `fd`.
  // Async-signal-safe: uses write(2) and no allocation.
  static void writeListing(int fd, const RoutineSnapshot& routines);
  static void writeActiveListing(int fd);

 private:
  friend class ActiveRoutine;
  static void push(const RoutineEntry& entry);
  static void pop();
};

// Marks the enclosing routine active for its lifetime. Declare one at the
// top of each routine of the main flow that a listing should show. Worker
// threads do not mark routines.
class ActiveRoutine {
 public:
  [[gnu::noinline]] explicit ActiveRoutine(
      const char* module,
      std::source_location where = std::source_location::current());
  ~ActiveRoutine();
  ActiveRoutine(const ActiveRoutine&) = delete;
  ActiveRoutine& operator=(const ActiveRoutine&) = delete;
};

}  // namespace kavenor
