/*
 * Hands out lines from a descriptor and leaves its offset just past the LF of the line taken. The
 * constructor decides once between two ways: block reads followed by a seek back, or one read call
 * per byte where seeking is not possible. Both append to the caller's string, retry after EINTR,
 * and treat an end of input that follows some bytes as a last line without an LF.
 */
#include "records/console_input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "records/run_stop.h"

namespace kavenor {

ConsoleInput::ConsoleInput(int fd, int unit, std::string name)
    : RecordSource(unit, std::move(name)), fd_(fd) {
  struct stat info;
  seekable_ = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              ::lseek(fd, 0, SEEK_CUR) >= 0;
}

bool ConsoleInput::readLine(std::string& line) {
  return seekable_ ? readLineSeekable(line) : readLineByteWise(line);
}

bool ConsoleInput::readLineByteWise(std::string& line) {
  bool got_any = false;
  for (;;) {
    char byte;
    ssize_t n = ::read(fd_, &byte, 1);
    if (n < 0) {
      if (errno == EINTR) continue;
      stopRun(StopCode::kRead, unit(), name(), errno);
    }
    if (n == 0) return got_any;
    got_any = true;
    if (byte == '\n') return true;
    line.push_back(byte);
  }
}

bool ConsoleInput::readLineSeekable(std::string& line) {
  char block[4096];
  bool got_any = false;
  for (;;) {
    ssize_t n = ::read(fd_, block, sizeof block);
    if (n < 0) {
      if (errno == EINTR) continue;
      stopRun(StopCode::kRead, unit(), name(), errno);
    }
    if (n == 0) return got_any;
    got_any = true;
    const void* lf = std::memchr(block, '\n', static_cast<std::size_t>(n));
    if (lf == nullptr) {
      line.append(block, static_cast<std::size_t>(n));
      continue;
    }
    std::size_t used =
        static_cast<std::size_t>(static_cast<const char*>(lf) - block);
    line.append(block, used);
    // Give back what lies beyond the line end.
    off_t unread = static_cast<off_t>(n) - static_cast<off_t>(used + 1);
    // With n = 100 and the LF at index 9, unread is 90, so the offset moves back 90 bytes to the
    // start of the next line.
    if (unread > 0 && ::lseek(fd_, -unread, SEEK_CUR) < 0) {
      stopRun(StopCode::kRead, unit(), name(), errno);
    }
    return true;
  }
}

}  // namespace kavenor
