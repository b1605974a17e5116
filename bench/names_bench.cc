/*
 * Times two programs on the same graph files and compares their cost per isomer. For each file
 * both are run in turn for a few passes, the fastest pass of each is kept, and the isomer count is
 * taken from the table the first program wrote. The figures go to the summary; there is no target
 * to meet, but a failed run or an empty table ends the benchmark with an exception.
 */
#include "names_bench.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "child_run.h"

namespace kavenor::bench {

namespace {

constexpr int kPasses = 3;

// The lines of the table after its header: the isomers named.
std::size_t namedIsomers(const std::filesystem::path& table) {
  // A table that cannot be opened gives no lines and so 0, the same as a header alone; 1813 lines
  // give 1812 isomers.
  std::ifstream in(table);
  std::size_t lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines > 0 ? lines - 1 : 0;
}

void benchOne(const std::string& path, const std::filesystem::path& folder, Summary& summary) {
  std::printf("\n== kavenor-names beside kavenor-exact on %s ==\n", path.c_str());
  Run names, exact;
  for (int pass = 0; pass < kPasses; ++pass) {
    // Alternating the programs within a pass lets a slow spell of the machine fall on both rather
    // than on one.
    const Run n = runProgram({KAVENOR_NAMES_BINARY, "-o", "names.tsv", path}, folder, "");
    const Run e = runProgram({KAVENOR_EXACT_BINARY, "-o", "relat.txt", path, path}, folder, "");
    if (n.status != 0 || e.status != 0) {
      throw std::runtime_error(path + ": kavenor-names gave " + std::to_string(n.status) +
                               ", kavenor-exact " + std::to_string(e.status));
    }
    std::printf("  pass %d: kavenor-names %.3f s (%.2f CPU s), kavenor-exact %.3f s (%.2f CPU s)\n",
                pass + 1, n.seconds, n.cpu_seconds, e.seconds, e.cpu_seconds);
    // The whole Run is kept, so the peak reported belongs to the same pass as the time. Pass 0 is
    // taken unconditionally because the default Run is no measurement.
    if (pass == 0 || n.seconds < names.seconds) names = n;
    if (pass == 0 || e.seconds < exact.seconds) exact = e;
  }
  // Passes reuse one file name, so this counts the table of the last pass.
  const std::size_t isomers = namedIsomers(folder / "names.tsv");
  if (isomers == 0) throw std::runtime_error(path + ": no isomers named");
  // Seconds become microseconds per isomer: 0.5 s over 1000 isomers is 500 us. The check above
  // keeps the divisor from being 0.
  const double names_us = names.seconds * 1e6 / static_cast<double>(isomers);
  const double exact_us = exact.seconds * 1e6 / static_cast<double>(isomers);
  const std::string file = std::filesystem::path(path).filename().string();
  summary.addFigure("kavenor-names on " + file + ", per isomer (" + std::to_string(isomers) +
                        " isomers, fastest of " + std::to_string(kPasses) + ")",
                    fixed(names_us, 2) + " us, peak " + std::to_string(names.peak_kib / 1024) +
                        " MiB");
  summary.addFigure("kavenor-exact pairing " + file + " with itself, per isomer",
                    fixed(exact_us, 2) + " us, peak " + std::to_string(exact.peak_kib / 1024) +
                        " MiB");
  // Below 1 means kavenor-names was the faster one.
  summary.addFigure("kavenor-names against kavenor-exact on " + file,
                    fixed(names_us / exact_us, 2) + "x");
}

}  // namespace

void runNamesBench(const std::vector<std::string>& paths, const std::string& work,
                   Summary& summary) {
  const std::filesystem::path folder = std::filesystem::path(work) / "names";
  std::filesystem::create_directories(folder);
  for (const std::string& path : paths) {
    // Made absolute so that the name does not depend on the directory the programs run in.
    if (!path.empty()) benchOne(std::filesystem::absolute(path).string(), folder, summary);
  }
  // Removing a file that is not there is no error, as when all paths were empty. The folder itself
  // stays.
  std::filesystem::remove(folder / "names.tsv");
  std::filesystem::remove(folder / "relat.txt");
}

}  // namespace kavenor::bench
