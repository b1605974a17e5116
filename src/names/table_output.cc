/*
 * Sends the table to fd_, which is standard output unless a name makes the constructor open a
 * temporary file. A non-empty temporary_ means that this file is still to be closed and removed,
 * so each path that has dealt with it clears the string, and the destructor acts on what is left.
 */
#include "names/table_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "records/descriptor_write.h"

namespace kavenor::names {

TableOutput::TableOutput(const std::optional<std::string>& name) : name_(name) {
  if (!name_) return;
  const std::size_t slash = name_->rfind('/');
  const std::string folder = slash == std::string::npos ? "" : name_->substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? *name_ : name_->substr(slash + 1);
  // For "out/t.tsv" this gives "out/.t.tsv.XXXXXX". Staying in the same folder matters because
  // rename cannot move a file to another file system.
  temporary_ = folder + "." + base + ".XXXXXX";
  fd_ = ::mkstemp(temporary_.data());
  if (fd_ < 0) {
    temporary_.clear();
    fail("cannot make a temporary file beside it", errno);
  }
  // The mode of any new file of the user (mkstemp gives 0600).
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd_, 0666 & ~mask);
}

TableOutput::~TableOutput() {
  if (!temporary_.empty()) {
    ::close(fd_);
    ::unlink(temporary_.c_str());
  }
}

std::string TableOutput::shownName() const { return name_ ? *name_ : "standard output"; }

void TableOutput::fail(const std::string& what, int error) const {
  throw OutputFailure(shownName() + ": " + what + ": " + std::strerror(error));
}

void TableOutput::write(std::string_view bytes) {
  // Cleared so that a short write that sets no error is reported as a full disk, not with a stale
  // code.
  errno = 0;
  if (writeFully(fd_, bytes.data(), bytes.size()) != bytes.size()) {
    fail("cannot write it", errno != 0 ? errno : ENOSPC);
  }
}

void TableOutput::commit() {
  if (!name_) return;
  // Synced before the rename, so that the final name does not come to stand for data still
  // unwritten. On failure temporary_ stays set and the destructor cleans up.
  if (::fsync(fd_) != 0) fail("cannot write it", errno);
  const int closed = ::close(fd_);
  const int error = errno;
  if (closed != 0) {
    ::unlink(temporary_.c_str());
    // The descriptor was already given to close, so the destructor must not close it again.
    temporary_.clear();
    fail("cannot write it", error);
  }
  if (std::rename(temporary_.c_str(), name_->c_str()) != 0) {
    const int failed = errno;
    ::unlink(temporary_.c_str());
    temporary_.clear();
    fail("cannot rename its temporary file to it", failed);
  }
  temporary_.clear();
}

// Compares device and inode, so links to one file match too. An output that does not exist yet
// gives false.
bool isSameFile(const std::string& input, const std::string& output) {
  struct stat in {};
  struct stat out {};
  const int got = input == "-" ? ::fstat(0, &in) : ::stat(input.c_str(), &in);
  return got == 0 && ::stat(output.c_str(), &out) == 0 && in.st_dev == out.st_dev &&
         in.st_ino == out.st_ino;
}

}  // namespace kavenor::names
