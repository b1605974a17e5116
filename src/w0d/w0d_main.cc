// kavenor-w0d: the binary planar code of fullerene generators in, the
// graph-file text that kavenor reads out, streaming.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "command/command_error.h"
#include "command/command_main.h"
#include "command/exit_status.h"
#include "command/output_file.h"
#include "planar/byte_source.h"
#include "planar/planar_error.h"
#include "runtime/progress_signal.h"
#include "runtime/report.h"
#include "w0d/graph_counts.h"
#include "w0d/planar_conversion.h"
#include "w0d/w0d_arguments.h"
#include "w0d/whole_isomer_output.h"

namespace kavenor {
namespace {

// The name of the input in messages.
std::string inputName(const std::string& input) {
  return input == "-" ? "standard input" : input;
}

// The open input, closed at the end of its scope.
class Input {
 public:
  explicit Input(const std::string& name) : shown_(inputName(name)) {
    if (name == "-") {
      fd_ = STDIN_FILENO;
      return;
    }
    fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw CommandError::input(shown_, "cannot open it", errno);
  }
  ~Input() {
    if (fd_ > STDERR_FILENO) ::close(fd_);
  }
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  int fd() const { return fd_; }
  const std::string& shown() const { return shown_; }
  // The input as a file this run reads, for the outputs' same-file rule.
  std::vector<ReadFile> asReadFiles() const {
    const std::optional<FileIdentity> identity = identityOfOpen(fd_);
    if (!identity) return {};
    return {ReadFile{shown_, *identity}};
  }

 private:
  std::string shown_;
  int fd_ = -1;
};

// The count of a conversion, one report line per vertex count.
void reportCounts(const GraphCounts& counts) {
  const std::string text = counts.text();
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    reportLine(text.substr(start, end - start));
    start = end + 1;
  }
}

// The answer to a progress request (SIGUSR1), when one came.
GraphProgress progressLine(const char* done) {
  return [done](const GraphCounts& counts) {
    if (!takeProgressRequest()) return;
    const std::uint64_t total = counts.total();
    reportLine(std::to_string(total) + (total == 1 ? " graph " : " graphs ") + done + " so far");
  };
}

// "the text written holds the 3 whole isomers" and the like.
std::string wholeIsomers(std::uint64_t count) {
  return "the text written holds the " + std::to_string(count) +
         (count == 1 ? " whole isomer" : " whole isomers");
}

// Runs `work` over the input; a fault of the input becomes the
// CommandError that names it, after a conversion with how much text it
// left. `keep` is called first, so that the whole isomers are kept.
template <typename Work, typename Keep>
void guarded(const Input& input, const GraphCounts& counts, bool converting, Work work,
             Keep keep) {
  try {
    work();
  } catch (const planar::PlanarError& error) {
    keep();
    throw CommandError::input(
        input.shown(), error.what() + (converting ? "\n" + wholeIsomers(counts.total()) +
                                                        " before that graph"
                                                  : std::string()));
  } catch (const planar::SourceError& error) {
    keep();
    throw CommandError::input(input.shown(),
                              "cannot read it: " + error.what +
                                  (converting ? "\n" + wholeIsomers(counts.total()) + " read before it"
                                              : std::string()));
  }
  if (counts.total() == 0) throw CommandError::input(input.shown(), "holds no isomers");
}

// Converts to standard output, which must not be the input's file
// (`kavenor-w0d C60.pc >> C60.pc` would read its own text).
void convertToStandardOutput(const Input& input) {
  const std::optional<FileIdentity> output = identityOfOpen(STDOUT_FILENO);
  for (const ReadFile& read : input.asReadFiles()) {
    if (output && output->regular && *output == read.identity) {
      throw CommandError::refusedOutput("standard output",
                                        "is the same file as the input " + read.shown);
    }
  }
  planar::DescriptorSource source(input.fd());
  WholeIsomerOutput text(STDOUT_FILENO);
  GraphCounts counts;
  try {
    guarded(input, counts, true,
            [&] { convertPlanarCode(source, text, counts, progressLine("converted")); }, [] {});
  } catch (const OutputError& error) {
    throw CommandError::write("standard output", 0, error.what);
  }
  reportCounts(counts);
}

// Converts into the file `name`, which is replaced only by a whole text,
// or after a fault of the input by the whole isomers before it when there
// is at least one.
void convertToFile(const Input& input, const std::string& name) {
  OutputFile file(name, input.asReadFiles());
  planar::DescriptorSource source(input.fd());
  WholeIsomerOutput text(file.descriptor());
  GraphCounts counts;
  try {
    guarded(input, counts, true,
            [&] { convertPlanarCode(source, text, counts, progressLine("converted")); },
            [&] {
              if (counts.total() > 0) file.commit();
            });
  } catch (const OutputError& error) {
    throw CommandError::write(name, 0, error.what);
  }
  file.commit();
  reportCounts(counts);
}

int convert(const W0dArguments& arguments) {
  const Input input(arguments.input);
  if (arguments.output.empty()) {
    convertToStandardOutput(input);
  } else {
    convertToFile(input, arguments.output);
  }
  return kExitSuccess;
}

int count(const W0dArguments& arguments) {
  const Input input(arguments.input);
  planar::DescriptorSource source(input.fd());
  GraphCounts counts;
  guarded(input, counts, false, [&] { countPlanarCode(source, counts, progressLine("counted")); },
          [] {});
  writeStandardOutput(counts.text());
  return kExitSuccess;
}

int run(const CommandLine& line) {
  const W0dArguments arguments = w0dArguments(line);
  return arguments.action == W0dAction::kCount ? count(arguments) : convert(arguments);
}

}  // namespace
}  // namespace kavenor

int main(int argc, char** argv) {
  using namespace kavenor;
  return runCommand(w0dCommand(), argc, argv, ProgressRequests::kAsked, run);
}
