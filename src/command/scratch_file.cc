/*
 * Turns a failure to open an unnamed temporary file into a CommandError; the caller must close the
 * returned descriptor.
 */
#include "command/scratch_file.h"

#include <cerrno>

#include "command/command_error.h"
#include "runtime/temporary_files.h"

namespace kavenor {

int openScratchFile(const std::string& purpose) {
  const int fd = openUnnamedFile(temporaryFolder());
  if (fd < 0) throw CommandError::temporaryFile(purpose, temporaryFolderShown(), errno);
  return fd;
}

}  // namespace kavenor
