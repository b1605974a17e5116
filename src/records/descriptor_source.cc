/*
 * Cuts lines out of one buffer that block reads refill. Both readLine and skipBuffered take bytes
 * by moving begin_ forward, so line reads and scans of buffered() can alternate on the same
 * source. Space before begin_ is recovered in bufferMore, which invalidates earlier views.
 */
#include "records/descriptor_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "records/run_stop.h"

namespace kavenor {

// A block size of 0 becomes 1, because a read with no room would return 0 and pass for the end of
// input. The extra byte holds the LF at buffer_[end_] when the buffer is full.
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
  // Reached when an unfinished line fills the buffer: with block_size_ 4 the capacity goes 4, 8,
  // 16, while each read still asks for at most 4 bytes.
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

}  // namespace kavenor
