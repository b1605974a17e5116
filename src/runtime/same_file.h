// The one rule for "is this the same file": the same device and inode,
// whatever the names (a link, `-`, /dev/stdin, /proc/self/fd/N). The
// dialogue's file slots and every companion command decide with it which
// output would destroy an input or write over a standard stream.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace kavenor {

// What makes a file itself, and whether it is a regular file.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool regular = false;

  bool operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode;
  }
};

// The file open as `fd`; none when fstat fails.
std::optional<FileIdentity> identityOfOpen(int fd);

// The file that `name` names, links followed; none when there is none
// (or it cannot be looked at).
std::optional<FileIdentity> identityOfName(const std::string& name);

// Whether `file` is a regular file that standard output or standard error
// writes to (`command > out.txt`, `command 2> out.txt`). Devices such as
// /dev/null or a terminal may be a stream and an output at once.
bool isStandardStreamFile(const FileIdentity& file);

}  // namespace kavenor
