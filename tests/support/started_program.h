// A program started by a test and left running: its standard input is a
// pipe that the test feeds at its own pace, so that a signal can be sent by
// pid at a known point of the run (after so many bytes were taken); its
// standard output and standard error go to files, read at the end.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace kavenor::testing {

class StartedProgram {
 public:
  // Starts `binary` with `arguments` in `folder`, every signal at its
  // default disposition; `in_child` (if any) runs in the child before exec.
  StartedProgram(const std::filesystem::path& folder, const std::string& binary,
                 const std::vector<std::string>& arguments,
                 const std::function<void()>& in_child = {});
  // Kills and waits for a program that was not waited for.
  ~StartedProgram();
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  pid_t pid() const { return pid_; }
  // Writes all of `bytes` to the program's standard input; returns when the
  // pipe took them (false when the program closed it).
  bool feed(std::string_view bytes);
  void closeInput();
  // Closes standard input and waits for the end: both streams, the status
  // or the signal that ended it.
  ProgramResult wait();

 private:
  TempFolder streams_;
  pid_t pid_ = -1;
  int input_ = -1;
  bool waited_ = false;
};

}  // namespace kavenor::testing
