#include "runtime/routine_stack.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstring>

#include "records/descriptor_write.h"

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

void writeText(int fd, const char* text) { writeFully(fd, text, std::strlen(text)); }

// Appends `text` to `line` padded with blanks to `width` characters.
char* appendPadded(char* out, char* end, const char* text, std::size_t width) {
  std::size_t n = 0;
  while (text[n] != '\0' && out < end) *out++ = text[n++];
  while (n++ < width && out < end) *out++ = ' ';
  if (out < end) *out++ = ' ';
  return out;
}

void unsignedText(std::uintptr_t value, unsigned base, char* buffer) {
  char digits[32];
  int count = 0;
  do {
    digits[count++] = "0123456789abcdef"[value % base];
    value /= base;
  } while (value != 0);
  int i = 0;
  if (base == 16) {
    buffer[i++] = '0';
    buffer[i++] = 'x';
    for (int pad = count; pad < 16; ++pad) buffer[i++] = '0';
  }
  while (count > 0) buffer[i++] = digits[--count];
  buffer[i] = '\0';
}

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

void RoutineStack::writeListing(int fd, const RoutineSnapshot& routines) {
  writeText(fd, "module    address             routine                        "
                "line  source\n");
  for (std::size_t i = routines.depth; i-- > 0;) {
    const RoutineEntry& entry = routines.entries[i];
    char line[512];
    char* out = line;
    char* end = line + sizeof line - 1;
    char number[40];
    out = appendPadded(out, end, entry.module, 9);
    unsignedText(reinterpret_cast<std::uintptr_t>(entry.address), 16, number);
    out = appendPadded(out, end, number, 19);
    out = appendPadded(out, end, entry.routine, 30);
    unsignedText(entry.line, 10, number);
    out = appendPadded(out, end, number, 5);
    out = appendPadded(out, end, entry.file, 0);
    out[-1] = '\n';
    writeFully(fd, line, static_cast<std::size_t>(out - line));
  }
}

void RoutineStack::writeActiveListing(int fd) {
  RoutineSnapshot copy;
  copy.depth = static_cast<std::size_t>(g_depth);
  for (std::size_t i = 0; i < copy.depth; ++i) copy.entries[i] = g_entries[i];
  writeListing(fd, copy);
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
