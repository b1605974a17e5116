// An output file of a companion command, written whole or not at all: the
// bytes go to a temporary file in the target's folder, which takes the
// target's place only when all is written. A signal, a limit, a full disk
// or a failure of the command leaves the earlier file as it was and no
// torn file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/same_file.h"
#include "runtime/temporary_files.h"

namespace kavenor {

// A file that the run reads, with the name messages show for it.
struct ReadFile {
  std::string shown;
  FileIdentity identity;
};

// The file that `name` names as a ReadFile, when there is one.
std::optional<ReadFile> readFileNamed(const std::string& name, const std::string& shown);

// The file that the operand `name` names (`-`: the file standard input
// reads, shown as "standard input"), when there is one.
std::optional<ReadFile> operandFile(const std::string& name);

// Refuses (CommandError::refusedOutput) an output `name` that is one of
// `inputs` or the regular file that standard output or standard error
// writes to, however named (a link, `-`, /dev/stdin, /proc/self/fd/N): the
// rule of runtime/same_file.h. Opens nothing.
void refuseOutputOfThisRun(const std::string& name, const std::vector<ReadFile>& inputs);

// Lifetime: from the opening to commit() or the end of its scope; without
// commit() nothing of it is left. Not for more than one thread at once.
class OutputFile {
 public:
  // Refuses what refuseOutputOfThisRun refuses, then opens. A regular file
  // (or a name that is not there yet; links are followed to the file they
  // name) gets a temporary file without a name in its folder (a named one,
  // which the ending signals remove, where the file system cannot); the
  // file put in place keeps the mode of the one it replaces. Anything else
  // (a device such as /dev/null, a pipe) is opened and written as it is.
  // Throws CommandError when the folder takes no temporary file or the
  // output cannot be opened.
  OutputFile(const std::string& name, const std::vector<ReadFile>& inputs);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The descriptor to write to (for a writer of its own, or a child).
  int descriptor() const { return fd_; }
  // Writes all of `bytes`; CommandError::write when it cannot.
  void write(std::string_view bytes);
  // Puts the written file in the target's place (or closes a device);
  // CommandError::write when it cannot, the target then as it was.
  void commit();

 private:
  void openInPlaceOf(const std::string& target);
  void linkInPlace();

  std::string name_;     // as given, for messages
  std::string target_;   // the file that is replaced: links followed
  std::string folder_;
  int fd_ = -1;
  bool direct_ = false;  // a device or pipe, written as it is
  bool target_existed_ = false;
  std::string temporary_;                  // the named temporary file, if any
  std::optional<TemporaryName> held_;      // ...which the ending signals remove
};

}  // namespace kavenor
