/*
 * Measures kavenor-margin twice over, through in-process calls and as a separate command, on a
 * generated pair of fingerprint files. runMarginBench writes the pair first; the timed loads then
 * fill the tables that the list and pairing steps work on, and the command runs read the files
 * again by path. Each timing is the fastest of kRuns, and the files are removed before the results
 * are printed.
 */
#include "margin_bench.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <random>
#include <stdexcept>
#include <vector>

#include "margin/margin_input.h"
#include "match/fingerprint_margins.h"
#include "open_file.h"
#include "records/descriptor_sink.h"
#include "stopwatch.h"
#include "records/record_sink.h"

namespace kavenor::bench {
namespace {

constexpr int kRuns = 3;

// Writes table[order[k]] as record k + 1 of a file in the layout of
// result.txt.
void writeFingerprintFile(const std::string& path, const std::vector<double>& table,
                          const std::vector<std::size_t>& order) {
  OpenFile file(path, kWriteAfresh);
  DescriptorSink sink(file.fd(), 12, path);
  for (std::size_t k = 0; k < order.size(); ++k) {
    sink.writeFreeForm({static_cast<std::int32_t>(k + 1), table[order[k]]});
  }
}

// Fingerprints spread like real ones (-45 to 60) to `first`, and the same
// in a shuffled order to `second`.
void writeTwinFiles(std::int32_t isomers, const std::string& first, const std::string& second) {
  // The fixed seed makes runs of the same build measure the same values.
  std::mt19937_64 random(20260101);
  std::uniform_real_distribution<double> value(-45.0, 60.0);
  std::vector<double> table(static_cast<std::size_t>(isomers));
  for (double& v : table) v = value(random);
  std::vector<std::size_t> order(table.size());
  std::iota(order.begin(), order.end(), 0);
  writeFingerprintFile(first, table, order);
  // Only the order changes, so every value of the first file occurs in the second; the check for
  // paired == isomers rests on this.
  std::shuffle(order.begin(), order.end(), random);
  writeFingerprintFile(second, table, order);
}

// Seconds of one run of kavenor-margin on `files`, standard output to
// /dev/null; throws when it does not end with status 0.
double commandSeconds(const std::vector<std::string>& files) {
  std::vector<std::string> argv{KAVENOR_MARGIN_BINARY};
  argv.insert(argv.end(), files.begin(), files.end());
  std::vector<char*> pointers;
  // The pointers refer into the strings of argv, so argv must not change from here on; execv needs
  // the closing null pointer.
  for (std::string& a : argv) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  int status = -1;
  const double seconds = secondsOf([&] {
    std::fflush(stdout);
    pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
      // Only the child's standard output is redirected, its error output stays as it was. A failed
      // execv returns, and _exit then ends the child with 127, which the parent rejects as above
      // 1.
      OpenFile null("/dev/null", O_WRONLY);
      ::dup2(null.fd(), 1);
      ::execv(pointers[0], pointers.data());
      ::_exit(127);
    }
    ::waitpid(child, &status, 0);
  });
  // 0 safe, 1 warnings (random Fingerprints may happen to agree): both a
  // whole report.
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
    throw std::runtime_error("kavenor-margin did not end with status 0 or 1");
  }
  return seconds;
}

template <class Work>
double fastest(Work&& work) {
  double best = 0.0;
  for (int run = 0; run < kRuns; ++run) {
    const double seconds = work();
    // The first run always sets best, since the initial 0.0 would beat any real time.
    if (run == 0 || seconds < best) best = seconds;
  }
  return best;
}

}  // namespace

void runMarginBench(std::int32_t isomers, const std::string& work, Summary& summary) {
  std::printf("\n== kavenor-margin on %d Fingerprints (fastest of %d runs) ==\n", isomers, kRuns);
  const std::string first = work + "/margin-first.txt", second = work + "/margin-second.txt";
  writeTwinFiles(isomers, first, second);
  // a keeps the table of the last timed load, and listMargins and pairingMargins need it filled; b
  // is loaded once, untimed.
  std::vector<double> a, b;
  const double load = fastest([&] { return secondsOf([&] { a = loadWholeFingerprintFile(first).table; }); });
  b = loadWholeFingerprintFile(second).table;
  std::size_t kept = 0;
  const double list = fastest([&] { return secondsOf([&] { kept = listMargins(a, 5).nearest.size(); }); });
  std::int32_t paired = 0;
  const double pairing = fastest([&] { return secondsOf([&] { paired = pairingMargins(a, b).paired; }); });
  // These times include starting the process and loading the files, which the in-process figures
  // for list and pairing leave out.
  const double one = fastest([&] { return commandSeconds({first}); });
  const double two = fastest([&] { return commandSeconds({first, second}); });
  std::filesystem::remove(first);
  std::filesystem::remove(second);

  std::printf("load one file (count, then kavenor's loader): %.3f s\n", load);
  std::printf("list margins of one file: %.3f s (%zu nearest gaps)\n", list, kept);
  std::printf("pairing margins of the two files: %.3f s (%d of %d paired)\n", pairing, paired,
              isomers);
  std::printf("kavenor-margin FILE: %.3f s; kavenor-margin FILE OTHER_FILE: %.3f s\n", one, two);
  summary.addTarget("kavenor-margin on one file of " + std::to_string(isomers) + ", seconds",
                    fixed(one, 3), "<= 1.5 s", one <= 1.5);
  summary.addFigure("kavenor-margin on two such files, seconds", fixed(two, 3));
  summary.addFigure("margin: loading one file, seconds", fixed(load, 3));
  summary.addFigure("margin: list and pairing margins, seconds", fixed(list, 3) + " and " + fixed(pairing, 3));
  summary.addTarget("margin: every isomer of the twin file paired", std::to_string(paired),
                    std::to_string(isomers), paired == isomers);
}

}  // namespace kavenor::bench
