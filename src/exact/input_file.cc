/*
 * Opens one input and serves it both in sequence and by offset. A regular file is read again from
 * its own descriptor; any other input but a directory has its fresh bytes written to a scratch
 * copy before they are handed out, and reads by offset go to that copy. start must come before the
 * first readOn, because what it takes from a pipe is held and given out first. Reads by offset use
 * pread and change no member, while start and readOn do move the reading on.
 */
#include "exact/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <algorithm>

#include "command/scratch_file.h"
#include "records/descriptor_write.h"
#include "runtime/temporary_files.h"

namespace kavenor::exact {

InputFile::InputFile(std::string name) : name_(std::move(name)) {
  if (name_ == "-") {
    fd_ = 0;
  } else {
    fd_ = ::open(name_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) refuse("cannot open it", errno);
    owned_ = true;
  }
  struct stat status {};
  int error = 0;
  const char* what = "cannot read it";
  if (::fstat(fd_, &status) != 0) {
    error = errno;
  } else if (S_ISDIR(status.st_mode)) {
    error = EISDIR;
  } else if (S_ISREG(status.st_mode)) {
    // Standard input may come open at a place other than the file's start.
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    // If standard input stands at byte 100, offset 0 means byte 100 from here on; a failed lseek
    // counts as 0.
    start_ = at > 0 ? static_cast<std::uint64_t>(at) : 0;
  } else {
    try {
      copy_fd_ = openScratchFile("the temporary copy of " + shownName());
    } catch (...) {
      // A constructor that throws runs no destructor, so the descriptor must be closed here;
      // standard input is not owned and stays open.
      if (owned_) ::close(fd_);
      throw;
    }
  }
  if (error != 0) {
    if (owned_) ::close(fd_);
    refuse(what, error);
  }
}

InputFile::~InputFile() {
  if (owned_) ::close(fd_);
  if (copy_fd_ >= 0) ::close(copy_fd_);
}

std::string InputFile::shownName() const { return name_ == "-" ? "standard input" : name_; }

InputRefusal InputFile::isomerRefusal(std::size_t number, const std::string& fault) const {
  return InputRefusal(shownName() + ": isomer " + std::to_string(number) + ": " + fault);
}

void InputFile::refuse(const std::string& what, int error) const {
  throw InputRefusal(shownName() + ": " + what + ": " + std::strerror(error));
}

std::string_view InputFile::start(std::size_t size) {
  if (!started_) {
    started_ = true;
    held_.resize(size);
    std::size_t got = 0;
    // pread leaves the descriptor's position alone, so readOn later gives these bytes again from
    // the file.
    if (readableByPlace()) {
      got = readSomeAt(0, held_.data(), size);
    } else {
      for (std::size_t part; got < size && (part = readFresh(held_.data() + got, size - got)) > 0;) {
        got += part;
      }
    }
    held_.resize(got);
  }
  return std::string_view(held_).substr(0, size);
}

std::size_t InputFile::readOn(char* into, std::size_t size) {
  // Held and fresh bytes are not mixed in one call: with 10 held and 50 asked for, 10 come back
  // and the next call reads on, so a short count is not the end.
  if (!readableByPlace() && held_given_ < held_.size() && size > 0) {
    const std::size_t part = std::min(size, held_.size() - held_given_);
    std::memcpy(into, held_.data() + held_given_, part);
    held_given_ += part;
    return part;
  }
  return readFresh(into, size);
}

std::size_t InputFile::readFresh(char* into, std::size_t size) {
  ssize_t got;
  do {
    got = ::read(fd_, into, size);
  } while (got < 0 && errno == EINTR);
  if (got < 0) refuse("cannot read it", errno);
  if (copy_fd_ >= 0) {
    // A short write may set no errno, so it is cleared first and a remaining 0 is reported as a
    // full disk.
    errno = 0;
    if (writeFully(copy_fd_, into, static_cast<std::size_t>(got)) != static_cast<std::size_t>(got)) {
      refuse("cannot write its temporary copy in " + temporaryFolderShown(),
             errno != 0 ? errno : ENOSPC);
    }
  }
  return static_cast<std::size_t>(got);
}

void InputFile::readAt(std::uint64_t offset, char* into, std::size_t size) const {
  const int fd = copy_fd_ >= 0 ? copy_fd_ : fd_;
  for (std::size_t done = 0; done < size;) {
    const std::uint64_t base = copy_fd_ >= 0 ? 0 : start_;
    const ssize_t got =
        ::pread(fd, into + done, size - done, static_cast<off_t>(base + offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw InputRefusal(shownName() + ": cannot read it again: " + std::strerror(errno));
    // Unlike in readSomeAt, all the bytes asked for must be there, so an early end is a refusal.
    if (got == 0) throw InputRefusal(shownName() + ": changed while it was read (shorter now)");
    done += static_cast<std::size_t>(got);
  }
}

std::uint64_t InputFile::sizeNow() const {
  struct stat status {};
  if (::fstat(fd_, &status) != 0) throw InputRefusal(shownName() + ": cannot read it: " + std::strerror(errno));
  const auto size = static_cast<std::uint64_t>(status.st_size);
  // A file of 500 bytes opened at 100 gives 400; one cut to 80 since then gives 0 rather than
  // wrapping round.
  return size > start_ ? size - start_ : 0;
}

std::size_t InputFile::readSomeAt(std::uint64_t offset, char* into, std::size_t size,
                                  const char* what) const {
  const int fd = copy_fd_ >= 0 ? copy_fd_ : fd_;
  const std::uint64_t base = copy_fd_ >= 0 ? 0 : start_;
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got =
        ::pread(fd, into + done, size - done, static_cast<off_t>(base + offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) refuse(what, errno);
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

}  // namespace kavenor::exact
