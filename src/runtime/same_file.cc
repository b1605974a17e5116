/*
 * Looks up device and inode by descriptor or by name, and compares a file with those behind the
 * two output streams.
 */
#include "runtime/same_file.h"

#include <sys/stat.h>
#include <unistd.h>

namespace kavenor {
namespace {

FileIdentity identityOf(const struct stat& info) {
  return {info.st_dev, info.st_ino, S_ISREG(info.st_mode)};
}

}  // namespace

std::optional<FileIdentity> identityOfOpen(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  return identityOf(info);
}

std::optional<FileIdentity> identityOfName(const std::string& name) {
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) return std::nullopt;
  return identityOf(info);
}

bool isStandardStreamFile(const FileIdentity& file) {
  if (!file.regular) return false;
  for (int stream : {STDOUT_FILENO, STDERR_FILENO}) {
    // Looked up anew on each call, so the answer follows the stream's present target; a closed
    // stream has no identity and matches nothing.
    const std::optional<FileIdentity> held = identityOfOpen(stream);
    if (held && *held == file) return true;
  }
  return false;
}

}  // namespace kavenor
