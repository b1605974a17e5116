// The one main of the companion commands: the report tag, the command line,
// the signals, and the one place where every failure becomes its report and
// exit status (exit_status.h). Nothing that a command throws, memory that
// runs out included, ends it with an abort.
#pragma once

#include <functional>
#include <vector>

#include "command/command_line.h"

namespace kavenor {

// How a command treats the progress request (SIGUSR1).
enum class ProgressRequests {
  kIgnored,  // SIGUSR1 is ignored
  kAsked,    // SIGUSR1 sets the request that takeProgressRequest()
             // (runtime/progress_signal.h) takes; the command reports a line
};

// The work of a command: its command line in (help and version handled),
// its exit status out. It writes its own results and throws CommandError
// (or lets std::bad_alloc through) when it cannot give them.
using CommandBody = std::function<int(const CommandLine&)>;

// Runs a companion command: sets the report tag to spec.name; ignores
// SIGXFSZ (a file-size limit fails the write at hand, which the command
// reports) and SIGPIPE stays at its default; treats SIGUSR1 as `progress`
// says; lets SIGINT, SIGTERM, SIGHUP and SIGXCPU remove the command's
// temporary names and end it with 128 + N (runtime/temporary_files.h).
// Then parses the arguments after argv[0]: --help and --version write to
// standard output and give 0, a usage error gives its report and 2; else
// returns what `body` returns. A CommandError is reported (each line of its
// text a report line, shown safely on a terminal), a RunStop as the
// dialogue reports it, std::bad_alloc as "out of memory"; anything else as
// an internal error; each gives kExitFailure.
int runCommand(const CommandSpec& spec, int argc, char** argv, ProgressRequests progress,
               const CommandBody& body);

// Writes `text` to standard output, whole; CommandError::write ("standard
// output") when it cannot.
void writeStandardOutput(const std::string& text);

}  // namespace kavenor
