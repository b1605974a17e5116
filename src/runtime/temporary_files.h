// Temporary files of the companion commands: the folder they go to, files
// without a name (nothing is left whatever ends the process), and the named
// ones that a termination signal removes before the process ends.
#pragma once

#include <sys/types.h>

#include <string>

namespace kavenor {

// The folder of temporary files: TMPDIR when it is set and not empty,
// otherwise /tmp.
std::string temporaryFolder();

// The folder and where it came from, for messages: "/tmp (TMPDIR is not
// set)" or "/scratch/x (the folder TMPDIR names)".
std::string temporaryFolderShown();

// A new file without a name in `folder`, open for reading and writing
// (O_TMPFILE; where the file system has none, a file made by mkstemp and
// removed at once): it disappears with its last descriptor, also when the
// process is killed. -1 with errno set when it cannot be made.
int openUnnamedFile(const std::string& folder, mode_t mode = 0600);

// From now on SIGINT, SIGTERM, SIGHUP and SIGXCPU (a batch system's cancel
// or time limit, the interrupt key, a closed terminal) end the process at
// once after removing every name a TemporaryName holds: the report line
// "<tag>: interrupted by signal N" and the exit status 128 + N. A signal
// that the process was started with ignored (nohup) stays ignored. Called
// once by the main flow of a companion command, before threads start.
void installTemporaryNameRemoval();

// Holds the name of a temporary file for its lifetime, so that a signal of
// installTemporaryNameRemoval removes the file. At most 8 names are held at
// once (std::length_error beyond); a name is at most 4095 bytes.
class TemporaryName {
 public:
  explicit TemporaryName(const std::string& path);
  ~TemporaryName();
  TemporaryName(const TemporaryName&) = delete;
  TemporaryName& operator=(const TemporaryName&) = delete;

 private:
  int place_;
};

}  // namespace kavenor
