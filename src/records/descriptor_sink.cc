#include "records/descriptor_sink.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "records/descriptor_write.h"
#include "records/run_stop.h"

namespace kavenor {
namespace {

// Takes back the last `partial` bytes written to a file, the start of a
// record or block that could not be completed, so that the file ends after
// a whole one. Streams that cannot be shortened keep what they got.
void takeBack(int fd, std::size_t partial) {
  if (partial == 0) return;
  off_t end = ::lseek(fd, 0, SEEK_CUR);
  if (end < 0) return;
  int ignored = ::ftruncate(fd, end - static_cast<off_t>(partial));
  static_cast<void>(ignored);
}

}  // namespace

void writeAllOrStop(int fd, std::string_view bytes, int unit,
                    const std::string& name) {
  errno = 0;
  std::size_t done = writeFully(fd, bytes.data(), bytes.size());
  if (done == bytes.size()) return;
  // A write that made no progress without an error is still a failed one.
  int error = errno != 0 ? errno : EIO;
  takeBack(fd, done);
  stopRun(StopCode::kWrite, unit, name, error);
}

DescriptorSink::DescriptorSink(int fd, int unit, std::string name)
    : fd_(fd), unit_(unit), name_(std::move(name)) {}

void DescriptorSink::emit(std::string_view bytes) {
  writeAllOrStop(fd_, bytes, unit_, name_);
}

}  // namespace kavenor
