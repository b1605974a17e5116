/*
 * Measures how much time and memory the in-place pairing of two Fingerprint tables takes as the
 * tables grow. Each size gets a forked child, because a process's peak resident memory never falls
 * again, so one process could not show a separate peak for a smaller size run later. The child
 * fills the tables, times the pairing and sends two doubles back through a pipe. The parent reads
 * them, then reaps the child with wait4, which also yields the peak, and reports bytes per isomer.
 */
#include "matching_scale_bench.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>

#include "app/pairing_output.h"
#include "match/pairing.h"
#include "match/tolerance.h"
#include "open_file.h"
#include "records/descriptor_sink.h"
#include "records/record_sink.h"
#include "runtime/checked_array.h"
#include "runtime/console.h"
#include "runtime/file_slots.h"
#include "stopwatch.h"

namespace kavenor::bench {
namespace {

// One isomer in this many takes part in a planted run; runs are this long.
constexpr std::uint64_t kPlantedEvery = 500;
constexpr std::uint64_t kRunLength = 64;

// Fills `current` and `other` as described in the header; `scratch` (the
// link table, before the pairing clears it) holds the permutation.
void fillTables(std::span<double> current, std::span<double> other,
                std::span<std::int32_t> scratch) {
  // The seed is fixed, so repeated runs at one size with the same standard library fill the tables
  // alike.
  std::mt19937_64 random(20261221);
  std::uniform_real_distribution<double> value(-45.0, 60.0);
  std::uniform_real_distribution<double> noise(-1e-3 * kMatchTolerance, 1e-3 * kMatchTolerance);
  const std::uint64_t n = current.size();
  for (std::uint64_t i = 0; i < n; ++i) {
    const std::uint64_t run = i / kRunLength;
    // Runs 0, 500, 1000 and so on are planted: entries 0 to 63, then 32000 to 32063. A table of
    // 10^6 entries has 15625 runs, 32 of them planted.
    if (run % kPlantedEvery == 0) {
      // Equal values for even runs, values 0.9E-12 apart for odd ones.
      const double base = -31.5 + static_cast<double>(run / kPlantedEvery % 1000) * 1e-3;
      const bool equal = (run / kPlantedEvery) % 2 == 0;
      // The last value of a near-equal run lies 63 * 0.9e-12, about 5.7e-11, above its base, far
      // less than the 1e-3 between neighbouring bases, so planted runs do not mix.
      current[i] = equal ? base : base + static_cast<double>(i % kRunLength) * 0.9e-12;
    } else {
      current[i] = value(random);
    }
  }
  for (std::uint64_t i = 0; i < n; ++i) scratch[i] = static_cast<std::int32_t>(i);
  // Shuffles from the top down: place i - 1 is swapped with one of the places 0 to i - 1. Stopping
  // at i > 1 also leaves tables of 0 or 1 entries alone.
  for (std::uint64_t i = n; i > 1; --i) {
    std::swap(scratch[i - 1], scratch[random() % i]);
  }
  // Since `scratch` is a permutation, each slot of `other` is written exactly once, and the twin
  // of current[i] sits at scratch[i].
  for (std::uint64_t i = 0; i < n; ++i) {
    other[static_cast<std::uint64_t>(scratch[i])] = current[i] + noise(random);
  }
}

// In the child: allocates and fills the tables, then times the matching
// phase; writes the seconds to `report`. Never returns.
[[noreturn]] void matchInChild(std::int32_t isomers, int report) {
  const std::uint64_t n = static_cast<std::uint64_t>(isomers);
  CheckedArray<double> current(n);
  CheckedArray<double> other(n);
  CheckedArray<std::int32_t> link(n);
  // Borrowing the link table for the permutation avoids a fourth table, which would raise the peak
  // being measured.
  fillTables(current.span(), other.span(), link.span());
  OpenFile null_console("/dev/null", O_WRONLY);
  OpenFile null_relation("/dev/null", O_WRONLY);
  DescriptorSink console(null_console.fd(), kConsoleOutputUnit, kConsoleOutputName);
  DescriptorSink relation(null_relation.fd(), unitOf(Slot::kRelation), "relat.txt");
  std::int64_t paired = 0;
  // Allocating, filling and opening stay outside the timing; rendering and writing the records are
  // inside it.
  const double seconds = secondsOf([&] {
    pairFingerprintsInPlace(current.span(), other.span(), link.span(),
                            [&](std::int32_t isomer, const PairingLine& line) {
                              paired += line.partner != 0;
                              writePairingLine(isomer, line, console, relation);
                            });
  });
  const double figures[2] = {seconds, static_cast<double>(paired)};
  // The 16 bytes fit in the empty pipe at once, so the child need not wait for a reader. It then
  // leaves by _exit, which does not flush stdio buffers inherited from the parent.
  const bool sent = ::write(report, figures, sizeof figures) == sizeof figures;
  ::_exit(sent ? 0 : 1);
}

struct ScaleRun {
  double seconds = 0.0;
  double paired = 0.0;
  long peak_kib = 0;
};

ScaleRun runOnce(std::int32_t isomers) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) throw std::runtime_error("pipe failed");
  // Empties the buffer before the fork, so the child does not inherit a copy of text still to be
  // printed.
  std::fflush(stdout);
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    ::close(pipe_ends[0]);
    matchInChild(isomers, pipe_ends[1]);
  }
  ::close(pipe_ends[1]);
  double figures[2] = {0.0, 0.0};
  // Waits until the child writes or ends. The parent has closed its own write end by now; with it
  // open, a child that died early would leave this read waiting for ever instead of giving end of
  // file.
  const bool got = ::read(pipe_ends[0], figures, sizeof figures) == sizeof figures;
  ::close(pipe_ends[0]);
  int status = 0;
  rusage usage{};
  // Comes before the check of `got`, so a failed child is reaped too. The usage is that of this
  // child alone.
  if (::wait4(child, &status, 0, &usage) != child) throw std::runtime_error("wait4 failed");
  if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("the matching of " + std::to_string(isomers) +
                             " Fingerprints failed in its child");
  }
  return {figures[0], figures[1], usage.ru_maxrss};
}

}  // namespace

void runMatchingScaleBench(const std::vector<std::int32_t>& sizes, Summary& summary) {
  std::printf("\n== Load-and-match memory at scale (tables, index, records to /dev/null) ==\n");
  rusage self{};
  ::getrusage(RUSAGE_SELF, &self);
  std::printf("this process's own peak before the runs: %.1f MiB (counted in each child's)\n",
              static_cast<double>(self.ru_maxrss) / 1024.0);
  std::printf("%12s %12s %14s %12s %10s\n", "isomers", "matching s", "peak MiB", "bytes each",
              "paired");
  for (std::int32_t isomers : sizes) {
    const ScaleRun run = runOnce(isomers);
    // ru_maxrss is in KiB on Linux: a peak of 31250 KiB for 10^6 isomers is 32.00 bytes each, just
    // within the target. The three tables alone take 8 + 8 + 4 = 20 bytes.
    const double bytes = static_cast<double>(run.peak_kib) * 1024.0 / isomers;
    std::printf("%12d %12.2f %14.1f %12.2f %10.0f\n", isomers, run.seconds,
                static_cast<double>(run.peak_kib) / 1024.0, bytes, run.paired);
    std::fflush(stdout);
    const std::string size = std::to_string(isomers);
    summary.addFigure("matching " + size + " (planted runs): seconds", fixed(run.seconds, 2));
    summary.addTarget("matching " + size + ": peak bytes an isomer (load and match)",
                      fixed(bytes, 2), "<= 32", bytes <= 32.0);
  }
}

}  // namespace kavenor::bench
