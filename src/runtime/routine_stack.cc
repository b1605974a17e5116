#include "runtime/routine_stack.h"

#include <atomic>
#include <csignal>

namespace kavenor {
namespace {

RoutineEntry g_entries[kMaxRoutineDepth];
// Entries below g_depth are complete; an interrupt may read them at any time.
volatile std::sig_atomic_t g_depth = 0;
// Pushes beyond the capacity are counted so that pops stay balanced.
std::size_t g_overflow = 0;
// The stack as it stood when the stop being handled began to unwind.
RoutineSnapshot g_unwound;
bool g_kept = false;

}  // namespace

void RoutineStack::push(const RoutineEntry& entry) {
  g_kept = false;
  std::size_t depth = static_cast<std::size_t>(g_depth);
  if (depth >= kMaxRoutineDepth) {
    ++g_overflow;
    return;
  }
  g_entries[depth] = entry;
  std::atomic_signal_fence(std::memory_order_release);
  g_depth = static_cast<std::sig_atomic_t>(depth + 1);
}

void RoutineStack::pop(bool unwinding) {
  if (unwinding && !g_kept) {
    g_unwound = snapshot();
    g_kept = true;
  } else if (!unwinding) {
    g_kept = false;
  }
  if (g_overflow > 0) {
    --g_overflow;
    return;
  }
  if (g_depth > 0) g_depth = g_depth - 1;
}

RoutineSnapshot RoutineStack::snapshot() {
  RoutineSnapshot copy;
  copy.depth = static_cast<std::size_t>(g_depth);
  for (std::size_t i = 0; i < copy.depth; ++i) copy.entries[i] = g_entries[i];
  return copy;
}

RoutineSnapshot RoutineStack::atStop() { return g_kept ? g_unwound : snapshot(); }

RoutineSnapshot RoutineStack::takeUnwound() {
  RoutineSnapshot kept = atStop();
  g_kept = false;
  return kept;
}

void RoutineStack::restoreUnwound(const RoutineSnapshot& routines) {
  g_unwound = routines;
  g_kept = true;
}

ActiveRoutine::ActiveRoutine(const char* module, std::source_location where)
    : uncaught_at_entry_(std::uncaught_exceptions()) {
  RoutineEntry entry;
  entry.module = module;
  entry.address = __builtin_extract_return_addr(__builtin_return_address(0));
  entry.routine = where.function_name();
  entry.line = where.line();
  entry.file = where.file_name();
  RoutineStack::push(entry);
}

ActiveRoutine::~ActiveRoutine() {
  RoutineStack::pop(std::uncaught_exceptions() > uncaught_at_entry_);
}

}  // namespace kavenor
