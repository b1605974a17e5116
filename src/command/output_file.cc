/*
 * Writes an output so that its target changes in one step. The constructor first refuses a file
 * the run already uses, then opens a device or pipe directly, or else a temporary file beside the
 * target, since links and renames work only within one file system. write() fills that descriptor,
 * and commit() links or renames the result into place. If commit() is never reached, the
 * destructor closes the descriptor and unlinks a temporary name that is still recorded.
 */
#include "command/output_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "command/command_error.h"
#include "records/descriptor_write.h"

namespace kavenor {
namespace {

// "out.txt" gives ".", "/out.txt" gives "/", and "a/b/out.txt" gives "a/b".
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Without a slash, npos + 1 wraps to 0 and the whole path is the base.
std::string baseOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The path that writing to `name` replaces: symbolic links followed to the
// file they name (also one not there yet), so that a link stays a link.
std::string resolvedTarget(const std::string& name) {
  std::string path = name;
  // The bound ends a cycle of links; the path reached by then is returned as it stands.
  for (int depth = 0; depth < 40; ++depth) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    // Some links, such as those in /proc, report size 0, so a long buffer is used for them.
    std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4095) + 1, '\0');
    const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
    if (length < 0) return path;
    link.resize(static_cast<std::size_t>(length));
    // A relative link counts from the folder of the link itself: "d/l" pointing to "../x" becomes
    // "d/../x".
    path = link.starts_with("/") ? link : folderOf(path) + "/" + link;
  }
  return path;
}

// Whether an unnamed file can later be given a name (through /proc).
bool unnamedFilesCanBeLinked() { return ::access("/proc/self/fd", X_OK) == 0; }

// The mask can only be read by setting one, so it is put back at once. A mask of 022 gives mode
// 0644.
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A name in `folder` for the file about to become `base`, not there yet.
std::string freshName(const std::string& folder, const std::string& base) {
  static unsigned counter = 0;
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  char suffix[40];
  // The counter makes each retry's name differ even when the clock does not advance.
  std::snprintf(suffix, sizeof suffix, ".%d.%u.%llx", static_cast<int>(::getpid()), ++counter,
                static_cast<unsigned long long>(now) & 0xffffffULL);
  return folder + "/." + base + suffix;
}

}  // namespace

std::optional<ReadFile> readFileNamed(const std::string& name, const std::string& shown) {
  const std::optional<FileIdentity> identity = identityOfName(name);
  if (!identity) return std::nullopt;
  return ReadFile{shown, *identity};
}

std::optional<ReadFile> operandFile(const std::string& name) {
  // A file really called "-" must be given as "./-".
  if (name != "-") return readFileNamed(name, name);
  const std::optional<FileIdentity> input = identityOfOpen(STDIN_FILENO);
  if (!input) return std::nullopt;
  return ReadFile{"standard input", *input};
}

void refuseOutputOfThisRun(const std::string& name, const std::vector<ReadFile>& inputs) {
  const std::optional<FileIdentity> output = identityOfName(name);
  if (!output) return;
  for (const ReadFile& input : inputs) {
    if (input.identity == *output) {
      throw CommandError::refusedOutput(name, "is the same file as the input " + input.shown);
    }
  }
  if (isStandardStreamFile(*output)) {
    const std::optional<FileIdentity> out = identityOfOpen(STDOUT_FILENO);
    throw CommandError::refusedOutput(
        name, std::string("is the same file as ") +
                  (out && *out == *output ? "standard output" : "standard error"));
  }
}

OutputFile::OutputFile(const std::string& name, const std::vector<ReadFile>& inputs)
    : name_(name) {
  refuseOutputOfThisRun(name, inputs);
  struct stat info {};
  // stat follows links, so a link to a device is also written directly.
  if (::stat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    if (S_ISDIR(info.st_mode)) throw CommandError::write(name, EISDIR);
    fd_ = ::open(name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) throw CommandError::write(name, errno);
    direct_ = true;
    return;
  }
  openInPlaceOf(resolvedTarget(name));
}

void OutputFile::openInPlaceOf(const std::string& target) {
  target_ = target;
  folder_ = folderOf(target);
  struct stat before {};
  target_existed_ = ::stat(target.c_str(), &before) == 0;
  const mode_t mode = target_existed_ ? (before.st_mode & 07777) : newFileMode();
  if (unnamedFilesCanBeLinked()) {
    fd_ = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  }
  // Reached with -1 when /proc is not usable or when the file system refuses O_TMPFILE.
  if (fd_ < 0) {
    temporary_ = folder_ + "/." + baseOf(target) + ".XXXXXX";
    fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
    if (fd_ >= 0) held_.emplace(temporary_);
  }
  if (fd_ < 0) {
    throw CommandError::temporaryFile("a temporary file for " + name_, "its folder " + folder_,
                                      errno);
  }
  ::fchmod(fd_, mode);
  if (target_existed_ && (before.st_uid != ::geteuid() || before.st_gid != ::getegid())) {
    // Kept where the rights allow it (root replacing another user's file).
    [[maybe_unused]] const int kept = ::fchown(fd_, before.st_uid, before.st_gid);
  }
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void OutputFile::write(std::string_view bytes) {
  // A short write may leave no error number; clearing errno first lets that case be told apart and
  // reported as EIO.
  errno = 0;
  if (writeFully(fd_, bytes.data(), bytes.size()) != bytes.size()) {
    throw CommandError::write(name_, errno != 0 ? errno : EIO);
  }
}

void OutputFile::linkInPlace() {
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  // linkat never replaces an existing name, so the direct link serves only a new target. EEXIST
  // here means that the target has appeared since the opening, and it is then replaced like an
  // older one.
  if (!target_existed_ &&
      ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    return;
  }
  if (!target_existed_ && errno != EEXIST) throw CommandError::write(name_, errno);
  // The name goes to a fresh name first, which then replaces the target in
  // one step.
  for (int attempt = 0;; ++attempt) {
    temporary_ = freshName(folder_, baseOf(target_));
    // Registered before the link is made, so that a signal in between leaves no stray name.
    held_.emplace(temporary_);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      break;
    }
    const int error = errno;
    held_.reset();
    // The name that collided belongs to another file, and the destructor must not unlink it.
    temporary_.clear();
    if (error != EEXIST || attempt == 100) throw CommandError::write(name_, error);
  }
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    throw CommandError::write(name_, errno);
  }
  temporary_.clear();
  held_.reset();
}

void OutputFile::commit() {
  if (!direct_ && temporary_.empty()) {
    linkInPlace();
  } else if (!direct_) {
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
      throw CommandError::write(name_, errno);
    }
    temporary_.clear();
    held_.reset();
  }
  const int fd = fd_;
  // Cleared before closing, so that the destructor does not close the descriptor again if the next
  // line throws.
  fd_ = -1;
  // For a regular file the target is already replaced here, so a failing close is reported only
  // for a device or pipe.
  if (::close(fd) != 0 && direct_) throw CommandError::write(name_, errno);
}

}  // namespace kavenor
