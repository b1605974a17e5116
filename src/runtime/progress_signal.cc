#include "runtime/progress_signal.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>

#include "records/descriptor_write.h"

namespace kavenor {
namespace {

volatile std::sig_atomic_t g_requested = 0;
// The length of the line kept on standard error; 0 for none.
volatile std::sig_atomic_t g_live_length = 0;

extern "C" void onProgressRequest(int) { g_requested = 1; }

}  // namespace

void installProgressRequest() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = onProgressRequest;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGUSR1, &action, nullptr);
}

bool takeProgressRequest() {
  if (g_requested == 0) return false;
  g_requested = 0;
  return true;
}

void showLiveLine(const char* line, std::size_t length) {
  const auto shown = static_cast<std::size_t>(g_live_length);
  std::string text = "\r";
  text.append(line, length);
  // What is left of a longer line before is blanked.
  if (shown > length) text.append(shown - length, ' ').append("\r").append(line, length);
  // A report that comes while the line is written blanks all of it.
  g_live_length = static_cast<std::sig_atomic_t>(std::max(shown, length));
  writeFully(STDERR_FILENO, text.data(), text.size());
  g_live_length = static_cast<std::sig_atomic_t>(length);
}

void clearLiveLine() {
  std::size_t left = static_cast<std::size_t>(g_live_length);
  if (left == 0) return;
  g_live_length = 0;
  char blanks[128];
  std::memset(blanks, ' ', sizeof blanks);
  writeFully(STDERR_FILENO, "\r", 1);
  while (left > 0) {
    const std::size_t piece = std::min(left, sizeof blanks);
    writeFully(STDERR_FILENO, blanks, piece);
    left -= piece;
  }
  writeFully(STDERR_FILENO, "\r", 1);
}

}  // namespace kavenor
