// The routines of the main flow that are active at any moment, kept so that
// a report can list them after a stop or an interrupt (runtime/report.h).
#pragma once

#include <cstddef>
#include <exception>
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

// The stack is left as it stands while a stop unwinds: the routines that
// were active where a stop was raised stay readable where it is reported.
class RoutineStack {
 public:
  // The routines active now. Safe to call only from the main flow, also
  // from a signal handler there: it copies complete entries only.
  static RoutineSnapshot snapshot();
  // The routines that were active where the stop being handled was raised:
  // those on the stack when the stop began to unwind a marked routine, or,
  // when it unwound none, the routines active now. Main flow only.
  static RoutineSnapshot atStop();
  // Takes the routines kept for a stop whose report is put off (atStop()
  // then no longer shows them), and gives them back before it is raised
  // again. Main flow only.
  static RoutineSnapshot takeUnwound();
  static void restoreUnwound(const RoutineSnapshot& routines);

 private:
  friend class ActiveRoutine;
  static void push(const RoutineEntry& entry);
  // `unwinding`: a stop passes through the routine, so the stack as it
  // stands is kept for its report (unless kept already). A pop or push
  // outside unwinding means any earlier stop was handled: its copy goes.
  static void pop(bool unwinding);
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

 private:
  int uncaught_at_entry_;
};

}  // namespace kavenor
