#include "command/command_main.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>
#include <cstdio>
#include <new>

#include "command/command_error.h"
#include "command/exit_status.h"
#include "command/terminal_text_output.h"
#include "records/descriptor_write.h"
#include "records/run_stop.h"
#include "runtime/progress_signal.h"
#include "runtime/report.h"
#include "runtime/run_end.h"
#include "runtime/temporary_files.h"

namespace kavenor {
namespace {

void installSignals(ProgressRequests progress) {
  std::signal(SIGXFSZ, SIG_IGN);
  if (progress == ProgressRequests::kAsked) {
    installProgressRequest();
  } else {
    std::signal(SIGUSR1, SIG_IGN);
  }
  installTemporaryNameRemoval();
}

// Each line of `text` as a report line, shown safely on a terminal.
void reportLines(const std::string& text) {
  const std::string shown = shownOn(STDERR_FILENO, text);
  for (std::size_t start = 0; start <= shown.size();) {
    std::size_t end = shown.find('\n', start);
    if (end == std::string::npos) end = shown.size();
    reportLine(std::string_view(shown).substr(start, end - start));
    start = end + 1;
  }
}

int report(const CommandError& error) {
  if (error.kind() == CommandError::Kind::kUsage) {
    reportUsageError(shownOn(STDERR_FILENO, error.what()));
  } else {
    reportLines(error.what());
  }
  return kExitFailure;
}

// What `body` gives, every failure reported.
int guarded(const CommandSpec& spec, const std::vector<std::string>& arguments,
            const CommandBody& body) {
  try {
    const CommandLine line = parseCommandLine(spec, arguments);
    if (line.help) {
      writeStandardOutput(usageText(spec));
      return kExitSuccess;
    }
    if (line.version) {
      writeStandardOutput(std::string(spec.name) + " " + spec.version + "\n");
      return kExitSuccess;
    }
    return body(line);
  } catch (const CommandError& error) {
    return report(error);
  } catch (const RunStop& stop) {
    finishWithStop(stop);
  } catch (const std::bad_alloc&) {
    return report(CommandError::outOfMemory());
  } catch (const std::exception& error) {
    reportLine(std::string("internal error: ") + error.what());
  } catch (...) {
    reportLine("internal error");
  }
  return kExitFailure;
}

// Below this much address space left when the command starts, the C++
// runtime can no longer be relied on to report a failure (an exception
// thrown then ends in std::terminate, before any of the command's own
// code runs): the command stops at once, with the line of an out-of-memory
// ending and status 2, allocating nothing.
constexpr std::uint64_t kLeastAddressSpaceLeft = std::uint64_t{2} << 20;

// The address space mapped now, read without the allocator (which may
// already have nothing left to give); 0 when it cannot be told.
std::uint64_t mappedNow() {
  const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[64];
  const ssize_t got = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  std::uint64_t pages = 0;
  for (ssize_t k = 0; k < got && text[k] >= '0' && text[k] <= '9'; ++k) {
    pages = pages * 10 + static_cast<std::uint64_t>(text[k] - '0');
  }
  return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

bool stopUnderATinyAddressSpace() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
  const std::uint64_t mapped = mappedNow();
  if (mapped == 0 || limit.rlim_cur >= mapped + kLeastAddressSpaceLeft) return false;
  char line[160];
  const int length = std::snprintf(
      line, sizeof line, "%s: out of memory: the address space is limited to %.1f MB (ulimit -v)\n",
      program_invocation_short_name, static_cast<double>(limit.rlim_cur) / 1e6);
  if (length > 0) writeFully(STDERR_FILENO, line, static_cast<std::size_t>(length));
  ::_exit(kExitFailure);
}

// Before main, so before the command builds anything.
[[maybe_unused]] const bool kStartsWithRoom = !stopUnderATinyAddressSpace();

}  // namespace

int runCommand(const CommandSpec& spec, int argc, char** argv, ProgressRequests progress,
               const CommandBody& body) {
  setReportTag(spec.name);
  installSignals(progress);
  try {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return guarded(spec, arguments, body);
  } catch (...) {
    // Even the report could not be made (memory): a fixed line.
    static constexpr char kLine[] = ": out of memory\n";
    writeFully(STDERR_FILENO, spec.name, std::char_traits<char>::length(spec.name));
    writeFully(STDERR_FILENO, kLine, sizeof kLine - 1);
    return kExitFailure;
  }
}

void writeStandardOutput(const std::string& text) {
  errno = 0;
  if (writeFully(STDOUT_FILENO, text.data(), text.size()) != text.size()) {
    throw CommandError::write("standard output", errno != 0 ? errno : EIO);
  }
}

}  // namespace kavenor
