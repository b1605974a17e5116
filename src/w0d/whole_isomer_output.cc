/*
 * Gathers text in one buffer and writes it out when a whole part brings it to the piece size.
 * Callers take room(), fill it, then give the real end to wholeUpTo(); another room() may move the
 * buffer and invalidate the earlier pointer. The recorded ends tell cutBack() where to cut after a
 * failed flush().
 */
#include "w0d/whole_isomer_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "records/descriptor_write.h"

namespace kavenor {

// The extra quarter (65536 bytes on the default 262144) lets a part of up to that size fit without
// growing the buffer.
WholeIsomerOutput::WholeIsomerOutput(int descriptor, std::size_t piece)
    : descriptor_(descriptor), piece_(piece), buffer_(piece + (piece >> 2)) {}

char* WholeIsomerOutput::room(std::size_t bytes) {
  if (buffer_.size() - used_ < bytes) buffer_.resize(used_ + bytes);
  return buffer_.data() + used_;
}

void WholeIsomerOutput::wholeUpTo(const char* end) {
  used_ = static_cast<std::size_t>(end - buffer_.data());
  whole_ends_.push_back(used_);
  if (used_ >= piece_) flush();
}

void WholeIsomerOutput::cutBack(std::size_t reached) {
  struct stat status {};
  if (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) return;
  std::size_t whole = 0;
  for (std::size_t end : whole_ends_) {
    if (end <= reached) whole = end;
  }
  // The bytes that reached the file end at its offset (also when it was
  // opened for appending, or held other text before this output's).
  const off_t after = ::lseek(descriptor_, 0, SEEK_CUR);
  // With ends 100, 250 and 400 and 300 bytes reached, whole is 250 and torn 50, so a file offset
  // of 1300 is cut to 1250.
  const std::size_t torn = reached - whole;
  if (after < static_cast<off_t>(torn)) return;
  if (::ftruncate(descriptor_, after - static_cast<off_t>(torn)) == 0) written_ -= torn;
}

void WholeIsomerOutput::flush() {
  // Cleared so that a short write without a system error does not report an older one.
  errno = 0;
  const std::size_t done = writeFully(descriptor_, buffer_.data(), used_);
  written_ += done;
  if (done < used_) {
    const std::string reason = errno != 0 ? std::strerror(errno) : "nothing written";
    cutBack(done);
    throw OutputError{reason};
  }
  used_ = 0;
  whole_ends_.clear();
}

}  // namespace kavenor
