#include "records/record_source.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "records/run_stop.h"

namespace kavenor {
namespace {

constexpr char kSubstitute = 26;

}  // namespace

RecordSource::RecordSource(int unit, std::string name)
    : unit_(unit), name_(std::move(name)) {}

std::string_view RecordSource::takeRecord(Framing framing) {
  record_.clear();
  if (!readLine(record_)) stopRun(StopCode::kEndOfFile, unit_, name_);
  if (framing == Framing::kFreeForm) {
    while (!record_.empty() && record_.back() == '\r') record_.pop_back();
  } else if (!record_.empty() && record_.back() == '\r') {
    record_.pop_back();
  }
  if (record_.size() == 1 && record_[0] == kSubstitute) {
    stopRun(StopCode::kEndOfFile, unit_, name_);
  }
  return record_;
}

DescriptorSource::DescriptorSource(int fd, int unit, std::string name,
                                   std::size_t block_size)
    : RecordSource(unit, std::move(name)),
      fd_(fd),
      block_size_(block_size < 1 ? 1 : block_size),
      buffer_(block_size_ + 1, '\n') {}

std::string_view DescriptorSource::buffered() const {
  return {buffer_.data() + begin_, end_ - begin_};
}

void DescriptorSource::skipBuffered(std::size_t count) { begin_ += count; }

bool DescriptorSource::bufferMore() {
  if (at_end_) return false;
  std::size_t kept = end_ - begin_;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, kept);
    begin_ = 0;
    end_ = kept;
    buffer_[end_] = '\n';
  }
  std::size_t capacity = buffer_.size() - 1;
  if (end_ == capacity) {
    capacity += capacity < block_size_ ? block_size_ : capacity;
    buffer_.resize(capacity + 1);
  }
  for (;;) {
    std::size_t room = std::min(block_size_, capacity - end_);
    ssize_t n = ::read(fd_, buffer_.data() + end_, room);
    if (n > 0) {
      end_ += static_cast<std::size_t>(n);
      buffer_[end_] = '\n';
      return true;
    }
    if (n == 0) {
      at_end_ = true;
      return false;
    }
    if (errno != EINTR) stopRun(StopCode::kRead, unit(), name(), errno);
  }
}

bool DescriptorSource::readLine(std::string& line) {
  bool got_any = false;
  for (;;) {
    if (begin_ == end_ && !bufferMore()) return got_any;
    got_any = true;
    const char* start = buffer_.data() + begin_;
    const void* lf = std::memchr(start, '\n', end_ - begin_);
    if (lf != nullptr) {
      std::size_t length = static_cast<std::size_t>(
          static_cast<const char*>(lf) - start);
      line.append(start, length);
      begin_ += length + 1;
      return true;
    }
    line.append(start, end_ - begin_);
    begin_ = end_;
  }
}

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
    if (unread > 0 && ::lseek(fd_, -unread, SEEK_CUR) < 0) {
      stopRun(StopCode::kRead, unit(), name(), errno);
    }
    return true;
  }
}

StringSource::StringSource(std::string text, int unit, std::string name)
    : RecordSource(unit, std::move(name)), text_(std::move(text)), size_(text_.size()) {
  text_.push_back('\n');
}

std::string_view StringSource::buffered() const {
  return {text_.data() + position_, size_ - position_};
}

void StringSource::skipBuffered(std::size_t count) { position_ += count; }

bool StringSource::readLine(std::string& line) {
  if (position_ >= size_) return false;
  std::size_t lf = text_.find('\n', position_);
  if (lf >= size_) {
    line.append(text_, position_, size_ - position_);
    position_ = size_;
  } else {
    line.append(text_, position_, lf - position_);
    position_ = lf + 1;
  }
  return true;
}

}  // namespace kavenor
