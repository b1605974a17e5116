/*
 * Formats the program's reports and writes them to standard error, except for one helper that puts
 * a record on standard output. Ordinary reports build a std::string and go through a common writer
 * that first blanks the live progress line. The interrupt report runs inside a signal handler, so
 * it fills a fixed stack buffer instead of allocating. Stop and interrupt reports both finish with
 * a routine listing, the former as of the stop, the latter as of now.
 */
#include "runtime/report.h"

#include <unistd.h>

#include <atomic>
#include <string>

#include "records/descriptor_write.h"
#include "runtime/console.h"
#include "runtime/progress_signal.h"
#include "runtime/routine_listing.h"

namespace kavenor {
namespace {

// Set once before any thread starts; read by the interrupt handler too.
std::atomic<const char*> g_tag{"kavenor"};
// A lock-based atomic could deadlock in the signal handler if the interrupted code held the lock.
static_assert(std::atomic<const char*>::is_always_lock_free);

void writeStandardError(const std::string& text) {
  clearLiveLine();
  writeFully(STDERR_FILENO, text.data(), text.size());
}

std::string tagged(std::string_view text) {
  return std::string(reportTag()) + ": " + std::string(text) + "\n";
}

// Appends `text` at `out`, within `end`; returns the new end of the text.
char* append(char* out, const char* end, const char* text) {
  while (*text != '\0' && out < end) *out++ = *text++;
  return out;
}

// Appends the decimal digits of `value` (0 or more) without allocating.
char* appendNumber(char* out, const char* end, int value) {
  char reversed[12];
  int count = 0;
  unsigned rest = value < 0 ? 0u : static_cast<unsigned>(value);
  // Digits come out lowest first: 200 is stored as 0, 0, 2 and copied out backwards. The do-while
  // gives 0 its one digit.
  do {
    reversed[count++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  while (count > 0 && out < end) *out++ = reversed[--count];
  return out;
}

}  // namespace

void setReportTag(const char* tag) { g_tag.store(tag, std::memory_order_relaxed); }

const char* reportTag() { return g_tag.load(std::memory_order_relaxed); }

void reportLine(std::string_view text) { writeStandardError(tagged(text)); }

void reportUsageError(std::string_view reason) {
  writeStandardError(tagged(reason) + "Try '" + reportTag() + " --help' for the usage.\n");
}

void reportStop(const RunStop& stop) {
  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  std::string text;
  if (!stop.systemText().empty()) text += tagged(stop.systemText());
  text += tagged("severe (" + std::to_string(stop.number()) + "): " +
                 (terminal ? stop.messageForTerminal() : stop.message()));
  writeStandardError(text);
  writeRoutineListing(STDERR_FILENO, RoutineStack::atStop());
}

void reportInterrupt(int number, const char* event) {
  clearLiveLine();
  // Text beyond 160 bytes is dropped by append, so a long tag cuts the line short, its line end
  // included, rather than overrunning the buffer.
  char line[160];
  const char* end = line + sizeof line;
  char* out = append(line, end, reportTag());
  out = append(out, end, ": error (");
  out = appendNumber(out, end, number);
  out = append(out, end, "): program aborting due to ");
  out = append(out, end, event);
  out = append(out, end, " event\n");
  writeFully(STDERR_FILENO, line, static_cast<std::size_t>(out - line));
  writeRoutineListing(STDERR_FILENO, RoutineStack::snapshot());
}

void reportOnConsoleOutput(std::string_view line) {
  try {
    consoleOutput().writeFixedLayout({TextField{line}});
  } catch (const RunStop&) {
    // Standard output is gone; the caller ends the run all the same.
  }
}

}  // namespace kavenor
