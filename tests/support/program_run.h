// Runs the built kavenor program as a user would: in a given folder, with
// answers piped to standard input, capturing both output streams and the
// exit status.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/text_lines.h"

namespace kavenor::testing {

struct ProgramResult {
  std::string out;   // standard output, bytes as written
  std::string err;   // standard error
  int status = -1;   // exit status, or -1 when killed by a signal
  int signal = 0;    // the signal that killed it, or 0
  bool timed_out = false;  // ended by the timeout's signal
};

struct ProgramOptions {
  // Run on the first CPU only (the one-worker path of the compute branch).
  bool one_core = false;
  // Called in the child before exec (set limits, drop rights, ...); every
  // signal is then at its default disposition.
  std::function<void()> in_child;
  // Standard error is a terminal (a pseudo-terminal in raw mode, so the
  // bytes arrive as written) instead of a pipe.
  bool error_on_terminal = false;
  // Standard output likewise.
  bool output_on_terminal = false;
  // When set: once standard output contains `signal_after_output`, send
  // `signal_to_send` to the program (standard input is kept open until then).
  std::string signal_after_output;
  int signal_to_send = 0;
  // When set: called with the program's pid instead of sending a signal,
  // once standard output contains `signal_after_output`.
  std::function<void(pid_t program)> when_output_seen;
  // Standard input is closed right after `input` was written, unless a
  // signal is to be sent.
  std::chrono::seconds timeout{120};
  // The program to run (kavenor by default) and its arguments.
  std::string binary = KAVENOR_BINARY;
  std::vector<std::string> arguments;
  // What the timeout sends (a launcher may need the chance to end what it
  // started); a program still there 10 s later is killed.
  int timeout_signal = SIGKILL;
};

// Runs the program in `folder` with `input` on standard input.
ProgramResult runProgram(const std::filesystem::path& folder, const std::string& input,
                         const ProgramOptions& options = {});

// Text with every LF replaced by CR LF, for writing expected console output.
std::string crlf(const std::string& text);

// The lines of standard error up to (not including) the routine listing:
// the report lines that a user reads.
std::string reportLines(const std::string& err);

}  // namespace kavenor::testing
