// kavenor-w0d: the binary planar code of fullerene generators in, the
// graph-file text that kavenor reads out, streaming.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "planar/byte_source.h"
#include "planar/planar_error.h"
#include "w0d/graph_counts.h"
#include "w0d/planar_conversion.h"
#include "w0d/w0d_arguments.h"
#include "w0d/w0d_report.h"
#include "w0d/whole_isomer_output.h"

namespace kavenor {
namespace {

// Writes all of `text` to standard output; false when it cannot.
bool writeOut(const std::string& text) {
  try {
    WholeIsomerOutput out(STDOUT_FILENO, text.size() + 1);
    char* room = out.room(text.size());
    out.wholeUpTo(std::copy(text.begin(), text.end(), room));
    out.flush();
    return true;
  } catch (const OutputError& error) {
    reportLine("cannot write to standard output: " + error.what);
    return false;
  }
}

// The name of the input in messages.
std::string inputName(const std::string& input) {
  return input == "-" ? "standard input" : input;
}

// An open descriptor, closed at the end of its scope.
class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  ~Descriptor() {
    if (descriptor_ > STDERR_FILENO) ::close(descriptor_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return descriptor_; }

 private:
  int descriptor_;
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

int openInput(const std::string& input) {
  if (input == "-") return STDIN_FILENO;
  const int descriptor = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) reportLine("cannot open " + input + ": " + std::strerror(errno));
  return descriptor;
}

int openOutput(const std::string& output) {
  if (output.empty()) return STDOUT_FILENO;
  const int descriptor = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (descriptor < 0) reportLine("cannot open " + output + ": " + std::strerror(errno));
  return descriptor;
}

// "the 3 whole isomers" and the like.
std::string wholeIsomers(std::uint64_t count) {
  return "the text written holds the " + std::to_string(count) +
         (count == 1 ? " whole isomer" : " whole isomers");
}

// Runs `work` over the input and reports how it ended; the status. After a
// fault of the input a conversion also says how much text it left.
template <typename Work>
int guarded(const W0dArguments& arguments, GraphCounts& counts, Work work) {
  const std::string name = inputName(arguments.input);
  const bool converting = arguments.action == W0dAction::kConvert;
  try {
    work();
    return 0;
  } catch (const planar::PlanarError& error) {
    reportLine(name + ": " + error.what());
    if (converting) reportLine(wholeIsomers(counts.total()) + " before that graph");
  } catch (const planar::SourceError& error) {
    reportLine("cannot read " + name + ": " + error.what);
    if (converting) reportLine(wholeIsomers(counts.total()) + " read before it");
  } catch (const OutputError& error) {
    reportLine("cannot write " + (arguments.output.empty() ? "standard output" : arguments.output) +
               ": " + error.what);
  }
  return 1;
}

// Whether the output file named on the command line is the open input,
// which opening it for writing would empty before it is read.
bool outputIsInput(const std::string& output, int input) {
  struct stat named {}, opened {};
  return !output.empty() && ::stat(output.c_str(), &named) == 0 && ::fstat(input, &opened) == 0 &&
         S_ISREG(named.st_mode) && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

int convert(const W0dArguments& arguments) {
  const Descriptor input(openInput(arguments.input));
  if (input.get() < 0) return 1;
  if (outputIsInput(arguments.output, input.get())) {
    reportLine("the output " + arguments.output + " is the input: it would be emptied unread");
    return 2;
  }
  const Descriptor output(openOutput(arguments.output));
  if (output.get() < 0) return 1;
  planar::DescriptorSource source(input.get());
  WholeIsomerOutput text(output.get());
  GraphCounts counts;
  const int status =
      guarded(arguments, counts, [&] { convertPlanarCode(source, text, counts); });
  if (status == 0) reportCounts(counts);
  return status;
}

int count(const W0dArguments& arguments) {
  const Descriptor input(openInput(arguments.input));
  if (input.get() < 0) return 1;
  planar::DescriptorSource source(input.get());
  GraphCounts counts;
  const int status = guarded(arguments, counts, [&] { countPlanarCode(source, counts); });
  if (status != 0) return status;
  return writeOut(counts.text()) ? 0 : 1;
}

}  // namespace
}  // namespace kavenor

int main(int argc, char** argv) {
  using namespace kavenor;
  const W0dArguments arguments = parseW0dArguments(argc - (argc > 0 ? 1 : 0), argv + (argc > 0 ? 1 : 0));
  switch (arguments.action) {
    case W0dAction::kHelp: return writeOut(w0dUsage()) ? 0 : 1;
    case W0dAction::kVersion: return writeOut(std::string("kavenor-w0d ") + KAVENOR_VERSION + "\n") ? 0 : 1;
    case W0dAction::kUsageError:
      reportLine(arguments.error);
      reportLine("try 'kavenor-w0d --help' for the usage");
      return 2;
    case W0dAction::kCount: return count(arguments);
    case W0dAction::kConvert: break;
  }
  // A file-size limit makes the write fail (and the file is cut back to
  // whole isomers) instead of ending the process mid-isomer.
  std::signal(SIGXFSZ, SIG_IGN);
  return convert(arguments);
}
