#include "runtime/file_slots.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>

#include "records/descriptor_sink.h"
#include "records/descriptor_source.h"
#include "records/run_stop.h"
#include "runtime/routine_stack.h"
#include "runtime/same_file.h"
#include "runtime/slot_names.h"

namespace kavenor {
namespace {

constexpr int kFirstSlot = unitOf(Slot::kInput);
constexpr int kLastSlot = unitOf(Slot::kResult);
constexpr int kSlotCount = kLastSlot - kFirstSlot + 1;

struct HeldFile {
  int fd = -1;
  std::string file;
  std::unique_ptr<DescriptorSource> source;
  std::unique_ptr<DescriptorSink> sink;
};

HeldFile g_slots[kSlotCount];
volatile std::sig_atomic_t g_signal_fds[kSlotCount] = {-1, -1, -1};

HeldFile& heldIn(int unit) { return g_slots[unit - kFirstSlot]; }

// How the platform's reason for refusing an open maps onto the stops:
//   ENOENT, ENOTDIR (a missing file or folder on the path)  -> missing file
//   ENAMETOOLONG, EILSEQ                                    -> bad name
//   EACCES, EPERM, EROFS, ETXTBSY                           -> access
//   ENXIO, ENODEV                                           -> no device
//   EMFILE, ENFILE (no system text shown)                   -> open failure
//   anything else, a folder named as a file included        -> open failure
[[noreturn]] void stopForOpenError(int error, int unit,
                                   const std::string& file) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: stopRun(StopCode::kMissingFile, unit, file);
    case ENAMETOOLONG:
    case EILSEQ: stopRun(StopCode::kBadName, unit, file);
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: stopRun(StopCode::kAccess, unit, file);
    case ENXIO:
    case ENODEV: stopRun(StopCode::kNoDevice, unit, file);
    case EMFILE:
    case ENFILE: stopRun(StopCode::kOpenFailure, unit, file);
    default: stopRun(StopCode::kOpenFailure, unit, file, error);
  }
}

bool writeRefused(int error) {
  return error == EACCES || error == EPERM || error == EROFS ||
         error == ETXTBSY;
}

void closeQuietly(int fd) {
  int saved = errno;
  ::close(fd);
  errno = saved;
}

void refuseFolder(int fd, int unit, const std::string& file) {
  struct stat info;
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    closeQuietly(fd);
    stopRun(StopCode::kOpenFailure, unit, file, EISDIR);
  }
}

int openOld(const std::string& path, int unit, const std::string& file) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) stopForOpenError(errno, unit, file);
  refuseFolder(fd, unit, file);
  // A writer holding the file leaves it to us for reading only, as it is.
  ::flock(fd, LOCK_SH | LOCK_NB);
  return fd;
}

// The slot other than `unit` that holds the file open as `fd`, or nullptr.
const HeldFile* slotHoldingSameFile(int fd, int unit) {
  const std::optional<FileIdentity> file = identityOfOpen(fd);
  if (!file) return nullptr;
  for (int other = kFirstSlot; other <= kLastSlot; ++other) {
    const HeldFile& slot = g_slots[other - kFirstSlot];
    if (other == unit || slot.fd < 0) continue;
    if (identityOfOpen(slot.fd) == file) return &slot;
  }
  return nullptr;
}

// Whether the regular file open as `fd` is the one that standard output or
// standard error writes to (`kavenor > result.txt`).
bool isStandardStreamFile(int fd) {
  const std::optional<FileIdentity> file = identityOfOpen(fd);
  return file && isStandardStreamFile(*file);
}

// A file that this run already holds in another slot, or writes through a
// standard stream, is not emptied: the run would destroy its own input, or
// write one file through two descriptors.
void refuseFileOfThisRun(int fd, int unit, const std::string& file) {
  const HeldFile* holder = slotHoldingSameFile(fd, unit);
  if (holder == nullptr && !isStandardStreamFile(fd)) return;
  closeQuietly(fd);
  stopRunBecause(StopCode::kWrite, unit, file,
                 holder != nullptr && holder->source
                     ? "the file is this run's own input and is kept as it is"
                     : "the file is already written by this run");
}

// Opens for writing, with the same refusals whether the file is then
// emptied (`empty`) or kept.
int openForWriting(const std::string& path, int unit, const std::string& file, bool empty) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    int error = errno;
    if (error == EISDIR) stopRun(StopCode::kOpenFailure, unit, file, error);
    if (writeRefused(error)) {
      int reader = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (reader >= 0) {
        // Held for reading only, the file cannot be emptied: its contents stay.
        closeQuietly(reader);
        stopRun(StopCode::kWrite, unit, file, error);
      }
    }
    stopForOpenError(error, unit, file);
  }
  refuseFolder(fd, unit, file);
  refuseFileOfThisRun(fd, unit, file);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    // Another holder of the file keeps it from being written.
    closeQuietly(fd);
    stopRun(StopCode::kWrite, unit, file, EWOULDBLOCK);
  }
  struct stat info;
  if (empty && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      ::ftruncate(fd, 0) != 0) {
    int error = errno;
    closeQuietly(fd);
    stopRun(StopCode::kWrite, unit, file, error);
  }
  return fd;
}

// Closes the slot's descriptor and empties the slot; the errno of a failing
// close, or 0.
int release(HeldFile& slot, int unit) {
  int fd = slot.fd;
  g_signal_fds[unit - kFirstSlot] = -1;
  slot.fd = -1;
  slot.source.reset();
  slot.sink.reset();
  return ::close(fd) == 0 ? 0 : errno;
}

}  // namespace

void openSlot(Slot which, std::string_view name, OpenStatus status) {
  ActiveRoutine active("runtime");
  const int unit = unitOf(which);
  HeldFile& slot = heldIn(unit);
  if (slot.fd >= 0) throw std::logic_error("slot already holds a file");
  std::string trimmed = trimSlotName(name);
  std::string file = fullPathOf(trimmed);
  // No path of the platform holds a NUL byte: open would take a shorter name.
  if (trimmed.find('\0') != std::string::npos) stopRun(StopCode::kBadName, unit, file);
  int fd = status == OpenStatus::kOld
               ? openOld(trimmed, unit, file)
               : openForWriting(trimmed, unit, file, status == OpenStatus::kReplace);
  slot.fd = fd;
  slot.file = file;
  if (status == OpenStatus::kOld) {
    slot.source = std::make_unique<DescriptorSource>(fd, unit, file);
  } else {
    slot.sink = std::make_unique<DescriptorSink>(fd, unit, file);
  }
  g_signal_fds[unit - kFirstSlot] = fd;
}

void closeSlot(Slot which) {
  ActiveRoutine active("runtime");
  const int unit = unitOf(which);
  HeldFile& slot = heldIn(unit);
  if (slot.fd < 0) return;
  int error = release(slot, unit);
  if (error != 0) stopRun(StopCode::kClose, unit, slot.file, error);
}

RecordSource& slotSource(Slot which) {
  HeldFile& slot = heldIn(unitOf(which));
  if (!slot.source) throw std::logic_error("slot holds no file to read");
  return *slot.source;
}

RecordSink& slotSink(Slot which) {
  HeldFile& slot = heldIn(unitOf(which));
  if (!slot.sink) throw std::logic_error("slot holds no file to write");
  return *slot.sink;
}

namespace {

// The slot's file, which must be held for writing.
HeldFile& writtenSlot(Slot which) {
  HeldFile& slot = heldIn(unitOf(which));
  if (!slot.sink) throw std::logic_error("slot holds no file to write");
  return slot;
}

bool isRegular(int fd, std::uint64_t* length) {
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  *length = static_cast<std::uint64_t>(info.st_size);
  return true;
}

}  // namespace

std::uint64_t slotFileLength(Slot which) {
  std::uint64_t length = 0;
  return isRegular(writtenSlot(which).fd, &length) ? length : 0;
}

std::string slotBytes(Slot which, std::uint64_t offset, std::size_t length) {
  HeldFile& slot = writtenSlot(which);
  std::string bytes(length, '\0');
  std::size_t done = 0;
  while (done < length) {
    ssize_t n = ::pread(slot.fd, bytes.data() + done, length - done,
                        static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) stopRun(StopCode::kRead, unitOf(which), slot.file, errno);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

void cutSlotTo(Slot which, std::uint64_t length) {
  HeldFile& slot = writtenSlot(which);
  std::uint64_t present = 0;
  if (!isRegular(slot.fd, &present)) return;
  if ((present != length && ::ftruncate(slot.fd, static_cast<off_t>(length)) != 0) ||
      ::lseek(slot.fd, static_cast<off_t>(length), SEEK_SET) < 0) {
    stopRun(StopCode::kWrite, unitOf(which), slot.file, errno);
  }
}

const std::string& slotFileName(Slot which) { return heldIn(unitOf(which)).file; }

void closeAllSlots() {
  std::optional<RunStop> failure;
  for (int unit = kFirstSlot; unit <= kLastSlot; ++unit) {
    HeldFile& slot = heldIn(unit);
    if (slot.fd < 0) continue;
    int error = release(slot, unit);
    if (error != 0 && !failure) {
      failure.emplace(StopCode::kClose, "", StopPlace{unit, slot.file},
                      std::strerror(error));
    }
  }
  if (failure) throw *failure;
}

void closeSlotsForSignal() {
  for (int i = 0; i < kSlotCount; ++i) {
    int fd = g_signal_fds[i];
    if (fd >= 0) ::close(fd);
  }
}

}  // namespace kavenor
