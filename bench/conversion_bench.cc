/*
 * Times the conversion of one repeated planar code input in two ways: in this process from memory
 * to /dev/null, and by the kavenor-w0d program writing into a pipe that this process reads.
 * runConversionBench builds the input in memory, puts it in a file for the program and keeps the
 * fastest round of each way. The in-process result also supplies the isomer count and the text
 * length that the program's output is held against.
 */
#include "conversion_bench.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "open_file.h"
#include "planar/byte_source.h"
#include "stopwatch.h"
#include "w0d/graph_counts.h"
#include "w0d/planar_conversion.h"
#include "w0d/whole_isomer_output.h"

// Handed to posix_spawn, so that the program runs with this process's environment.
extern char** environ;

namespace kavenor::bench {
namespace {

constexpr int kRounds = 3;
constexpr int kCopies = 300;  // of C60's 1812 isomers: 543,600 isomers
constexpr double kTargetMegabytesPerSecond = 1000.0;
// The header is cut off by position alone, so the input must begin with one of exactly this many
// bytes.
constexpr std::size_t kPlanarHeader = 15;

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The file's graphs `kCopies` times after its one header.
std::string repeated(const std::string& planar) {
  // With G bytes of graphs the result has kPlanarHeader + 300 * G bytes, as the header is kept
  // only once.
  const std::string graphs = planar.substr(kPlanarHeader);
  std::string bytes = planar.substr(0, kPlanarHeader);
  bytes.reserve(kPlanarHeader + graphs.size() * kCopies);
  for (int copy = 0; copy < kCopies; ++copy) bytes += graphs;
  return bytes;
}

struct Rate {
  double seconds = 0.0;
  std::uint64_t text_bytes = 0;
  std::uint64_t isomers = 0;
};

Rate inProcess(const std::string& bytes) {
  Rate rate;
  OpenFile sink("/dev/null", O_WRONLY);
  rate.seconds = secondsOf([&] {
    planar::MemorySource source(bytes);
    WholeIsomerOutput output(sink.fd());
    GraphCounts counts;
    convertPlanarCode(source, output, counts);
    // Read inside the timed block because `output` and `counts` end with it.
    rate.text_bytes = output.written();
    rate.isomers = counts.total();
  });
  return rate;
}

// The real program on `path`, its standard output drained from a pipe.
Rate throughPipe(const std::string& path) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) throw std::runtime_error("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  // Without this the child would itself hold a read end, and its writes would not fail if this
  // process stopped reading.
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv{const_cast<char*>(KAVENOR_W0D_BINARY), const_cast<char*>(path.c_str()),
                          nullptr};
  Rate rate;
  pid_t child = 0;
  // The time spans the program's start, its whole output and its exit.
  rate.seconds = secondsOf([&] {
    if (posix_spawn(&child, KAVENOR_W0D_BINARY, &actions, nullptr, argv.data(), environ) != 0) {
      throw std::runtime_error("cannot start " KAVENOR_W0D_BINARY);
    }
    ::close(pipe_ends[1]);
    std::vector<char> buffer(1 << 20);
    // Ends at end of file, which comes only when no process holds a write end any more; that is
    // why this process closed its own copy just before.
    for (ssize_t got; (got = ::read(pipe_ends[0], buffer.data(), buffer.size())) > 0;) {
      rate.text_bytes += static_cast<std::uint64_t>(got);
    }
    // Waiting comes after draining: a child blocked on a full pipe would never exit.
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      throw std::runtime_error("kavenor-w0d failed on " + path);
    }
  });
  ::close(pipe_ends[0]);
  posix_spawn_file_actions_destroy(&actions);
  return rate;
}

template <class Measure>
Rate fastest(Measure measure) {
  Rate best;
  for (int round = 0; round < kRounds; ++round) {
    const Rate rate = measure();
    // Round 0 is taken unconditionally, as no run could beat the initial 0.0 seconds.
    if (round == 0 || rate.seconds < best.seconds) best = rate;
  }
  return best;
}

// `isomers` is passed separately because a Rate from throughPipe counts bytes only and leaves its
// own isomer count at 0.
void row(const char* name, const Rate& rate, std::uint64_t isomers) {
  std::printf("%-40s %9.3f %12.0f %10.1f\n", name, rate.seconds, isomers / rate.seconds,
              rate.text_bytes / rate.seconds / 1e6);
}

}  // namespace

void runConversionBench(const std::string& planar, const std::string& work, Summary& summary) {
  const std::string bytes = repeated(fileBytes(planar));
  const std::string path = work + "/C60x300.pc";
  {
    // The enclosing block closes the stream, so its buffer is in the file before the program opens
    // it.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path);
  }
  const Rate memory = fastest([&] { return inProcess(bytes); });
  const Rate pipe = fastest([&] { return throughPipe(path); });
  std::printf("\n== Planar code to graph-file text (%llu isomers of C60, %.1f MB of planar code, "
              "%.1f MB of text) ==\n",
              static_cast<unsigned long long>(memory.isomers), bytes.size() / 1e6,
              memory.text_bytes / 1e6);
  std::printf("(one core, fastest of %d rounds)\n", kRounds);
  std::printf("%-40s %9s %12s %10s\n", "way", "seconds", "isomers/s", "MB/s out");
  row("in process, memory to /dev/null", memory, memory.isomers);
  row("kavenor-w0d, file into a drained pipe", pipe, memory.isomers);
  std::fflush(stdout);
  std::remove(path.c_str());
  // Compares lengths, as the bytes read from the pipe are counted and not kept.
  summary.addTarget("conversion: same text through the program as in process",
                    pipe.text_bytes == memory.text_bytes ? "same length" : "DIFFERENT",
                    "same length", pipe.text_bytes == memory.text_bytes);
  // The rate counts text produced, not planar code read, in units of 1e6 bytes.
  summary.addTarget("conversion: MB/s of text out on one core (isomers/s)",
                    fixed(memory.text_bytes / memory.seconds / 1e6, 0) + " (" +
                        fixed(memory.isomers / memory.seconds, 0) + ")",
                    ">= " + fixed(kTargetMegabytesPerSecond, 0),
                    memory.text_bytes / memory.seconds / 1e6 >= kTargetMegabytesPerSecond);
  summary.addFigure("conversion: kavenor-w0d into a pipe, MB/s of text",
                    fixed(pipe.text_bytes / pipe.seconds / 1e6, 0));
}

}  // namespace kavenor::bench
