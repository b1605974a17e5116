/*
 * Creates unnamed temporary files and keeps the paths of named ones in a fixed table of static
 * storage, which a signal handler can read without allocation or locks. A TemporaryName claims a
 * place, copies its path there and marks it taken; its destructor frees the place but leaves the
 * file itself alone. On an ending signal the handler unlinks the taken paths, writes one line and
 * exits.
 */
#include "runtime/temporary_files.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "records/descriptor_write.h"
#include "runtime/report.h"

namespace kavenor {
namespace {

constexpr int kPlaces = 8;
constexpr std::size_t kLongestName = 4095;

// A name is written into its place first, then the place is marked taken;
// the handler reads only taken places.
struct Place {
  std::atomic<bool> taken{false};
  char path[kLongestName + 1] = {};
};

Place g_places[kPlaces];
// Separate from `taken`: a claim gives the place one owner while the path is still being copied,
// and `taken` tells the handler that the copy is complete.
std::atomic<bool> g_claimed[kPlaces];

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGXCPU};

// Appends `text` at `out` within `end`; the new end.
char* append(char* out, const char* end, const char* text) {
  while (*text != '\0' && out < end) *out++ = *text++;
  return out;
}

extern "C" void onEndingSignal(int signal) {
  for (Place& place : g_places) {
    if (place.taken.load()) ::unlink(place.path);
  }
  char line[128];
  const char* end = line + sizeof line;
  char* out = append(line, end, reportTag());
  out = append(out, end, ": interrupted by signal ");
  // Formatted by hand because printf is not async-signal-safe. Signal 15 gives "15"; signal 2
  // gives "02", of which the first digit is skipped below.
  char digits[4] = {static_cast<char>('0' + signal / 10 % 10), static_cast<char>('0' + signal % 10),
                    '\n', '\0'};
  out = append(out, end, signal >= 10 ? digits : digits + 1);
  writeFully(STDERR_FILENO, line, static_cast<std::size_t>(out - line));
  ::_exit(128 + signal);
}

}  // namespace

std::string temporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
}

std::string temporaryFolderShown() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && folder[0] != '\0'
             ? std::string(folder) + " (the folder TMPDIR names)"
             : std::string("/tmp (TMPDIR is not set)");
}

int openUnnamedFile(const std::string& folder, mode_t mode) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
  // Only errors that can mean O_TMPFILE is not supported lead to the named fallback; others, such
  // as EACCES, go straight to the caller with errno intact.
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  std::string name = folder + "/kavenor.XXXXXX";
  // Replaces the X's in `name` itself, so the unlink below gets the real name.
  const int named = ::mkostemp(name.data(), O_CLOEXEC);
  if (named >= 0) ::unlink(name.c_str());
  return named;
}

void installTemporaryNameRemoval() {
  struct sigaction action {};
  action.sa_handler = onEndingSignal;
  sigemptyset(&action.sa_mask);
  // Blocks the other ending signals while the handler runs, so that a second one cannot break into
  // the removal.
  for (int signal : kEndingSignals) sigaddset(&action.sa_mask, signal);
  for (int signal : kEndingSignals) {
    struct sigaction before {};
    if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

TemporaryName::TemporaryName(const std::string& path) : place_(-1) {
  if (path.size() > kLongestName) throw std::length_error("temporary name too long: " + path);
  for (int k = 0; k < kPlaces; ++k) {
    // exchange returns the old value, so of several threads trying the same place exactly one sees
    // false and owns it.
    if (!g_claimed[k].exchange(true)) {
      place_ = k;
      break;
    }
  }
  if (place_ < 0) throw std::length_error("too many temporary names held at once");
  Place& place = g_places[place_];
  std::memcpy(place.path, path.c_str(), path.size() + 1);
  place.taken.store(true);
}

TemporaryName::~TemporaryName() {
  // The reverse of the constructor's order: were the claim dropped first, a new owner could be
  // writing its path while the place still counts as taken.
  g_places[place_].taken.store(false);
  g_claimed[place_].store(false);
}

}  // namespace kavenor
