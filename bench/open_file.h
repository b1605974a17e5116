// A file descriptor that is closed when it goes out of scope.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace kavenor::bench {

class OpenFile {
 public:
  // Opens `path` with `flags` (and mode 0644 when created); throws
  // std::runtime_error naming the path when it cannot.
  OpenFile(const std::string& path, int flags)
      : fd_(::open(path.c_str(), flags | O_CLOEXEC, 0644)) {
    if (fd_ < 0) throw std::runtime_error("cannot open " + path);
  }
  ~OpenFile() { ::close(fd_); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  int fd() const { return fd_; }

 private:
  int fd_;
};

// Flags for a file that is written afresh.
inline constexpr int kWriteAfresh = O_WRONLY | O_CREAT | O_TRUNC;

}  // namespace kavenor::bench
