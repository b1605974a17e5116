#include "compute_bench.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/isomer_loop.h"
#include "bare_solver_loop.h"
#include "open_file.h"
#include "records/descriptor_sink.h"
#include "records/descriptor_source.h"
#include "runtime/console.h"
#include "stopwatch.h"
#include "records/record_source.h"
#include "records/run_stop.h"
#include "runtime/file_slots.h"
#include "spectra/solver_concurrency.h"

namespace kavenor::bench {
namespace {

// The isomers are measured in this many consecutive parts, each part with
// every configuration in turn, so that a machine whose speed drifts (other
// load, clock changes) slows all configurations alike.
constexpr std::int32_t kSegments = 12;
// Runs of each part and configuration; the fastest counts, as the noise of
// a shared machine only ever adds time.
constexpr int kRounds = 3;

// A graph file of isomers [first, first + count) of the set.
struct Segment {
  std::string path;
  std::int32_t first = 0;
  std::int32_t count = 0;
};

// Splits the graph file of `set` into segment files in `work`: the header,
// then each block's records followed by the separator record "0".
std::vector<Segment> writeSegments(const GraphSet& set, const std::string& work) {
  std::ifstream in(set.path);
  std::string header;
  std::getline(in, header);
  const std::int32_t segments = std::min(kSegments, set.isomers);
  std::vector<Segment> parts;
  std::string line;
  for (std::int32_t s = 0; s < segments; ++s) {
    Segment part;
    part.path = work + "/segment-" + std::to_string(s) + ".w0d";
    part.first = static_cast<std::int32_t>(static_cast<std::int64_t>(set.isomers) * s / segments);
    part.count = static_cast<std::int32_t>(static_cast<std::int64_t>(set.isomers) * (s + 1) /
                                           segments) - part.first;
    std::ofstream out(part.path);
    out << header << '\n';
    for (std::int64_t k = 0; k < static_cast<std::int64_t>(part.count) * (set.atoms + 1); ++k) {
      // The file's last separator may be missing.
      if (std::getline(in, line)) {
        out << line << '\n';
      } else {
        out << "0\n";
      }
    }
    if (!out) throw std::runtime_error("cannot write " + part.path);
    parts.push_back(part);
  }
  return parts;
}

// One run of the compute branch as the program runs it, from opening the
// graph file to the last record of the fingerprint file; the Fingerprints
// go to `table`, the records' bytes to `result`.
double computeBranchSeconds(const Segment& part, std::int32_t atoms, unsigned workers,
                            const std::string& work, double* table, std::string& result) {
  const std::string result_path = work + "/result.txt";
  double seconds = 0.0;
  {
    OpenFile graph(part.path, O_RDONLY);
    OpenFile null("/dev/null", O_WRONLY);
    OpenFile result_file(result_path, kWriteAfresh);
    DescriptorSource source(graph.fd(), unitOf(Slot::kInput), part.path);
    DescriptorSink console(null.fd(), kConsoleOutputUnit, kConsoleOutputName);
    DescriptorSink results(result_file.fd(), unitOf(Slot::kResult), result_path);
    RunArrays arrays(atoms, part.count);
    IsomerLoop loop({source, nullptr, console, results}, arrays);
    seconds = secondsOf([&] { loop.run(workers); });
    std::copy(arrays.current.span().begin(), arrays.current.span().end(), table);
  }
  std::ifstream in(result_path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  result = bytes.str();
  std::remove(result_path.c_str());
  return seconds;
}

GraphSet segmentOf(const GraphSet& set, const Segment& part) {
  GraphSet piece;
  piece.path = part.path;
  piece.atoms = set.atoms;
  piece.isomers = part.count;
  const std::size_t per_isomer = 3 * static_cast<std::size_t>(set.atoms);
  piece.ones.assign(set.ones.begin() + static_cast<std::ptrdiff_t>(part.first * per_isomer),
                    set.ones.begin() +
                        static_cast<std::ptrdiff_t>((part.first + part.count) * per_isomer));
  return piece;
}

struct Totals {
  unsigned workers = 1;
  double compute = 0.0;
  double bare = 0.0;
};

// The fastest compute and bare-loop seconds of each configuration on one
// part, added to `totals`; `same_result` goes false when a run's
// result.txt differs from the part's first.
void measurePart(const GraphSet& set, const Segment& part, std::size_t s,
                 const std::string& work, std::vector<Totals>& totals,
                 std::vector<std::vector<double>>& tables, bool& same_result) {
  const GraphSet piece = segmentOf(set, part);
  std::string first_result;
  std::vector<Totals> fastest(totals);
  for (int round = 0; round < kRounds; ++round) {
    // Turns the order round from run to run: bare loop or branch first,
    // fewest or most workers first.
    const std::size_t turn = s * kRounds + static_cast<std::size_t>(round);
    for (std::size_t k = 0; k < totals.size(); ++k) {
      const std::size_t c = turn % 2 == 0 ? k : totals.size() - 1 - k;
      std::string result;
      auto bare = [&] { return bareSolverSeconds(piece, totals[c].workers); };
      auto branch = [&] {
        return computeBranchSeconds(part, set.atoms, totals[c].workers, work,
                                    tables[c].data() + part.first, result);
      };
      double bare_seconds, branch_seconds;
      if ((turn / 2) % 2 == 0) {
        bare_seconds = bare();
        branch_seconds = branch();
      } else {
        branch_seconds = branch();
        bare_seconds = bare();
      }
      if (round == 0 || bare_seconds < fastest[c].bare) fastest[c].bare = bare_seconds;
      if (round == 0 || branch_seconds < fastest[c].compute) fastest[c].compute = branch_seconds;
      if (first_result.empty()) first_result = result;
      same_result = same_result && result == first_result;
    }
  }
  std::printf("  part %2zu, isomers %5d to %5d, fastest compute/bare s:", s + 1,
              part.first + 1, part.first + part.count);
  for (std::size_t c = 0; c < totals.size(); ++c) {
    totals[c].compute += fastest[c].compute;
    totals[c].bare += fastest[c].bare;
    std::printf("  %uw %.3f/%.3f", totals[c].workers, fastest[c].compute, fastest[c].bare);
  }
  std::printf("\n");
  std::fflush(stdout);
}

void printTotals(const std::vector<Totals>& totals, std::int32_t isomers) {
  std::printf("%7s %10s %9s %10s %10s %9s %10s %8s\n", "workers", "compute s", "speed-up",
              "efficiency", "bare s", "speed-up", "efficiency", "ratio");
  const Totals& single = totals.front();
  for (const Totals& total : totals) {
    const double speed_up = single.compute / total.compute;
    const double bare_speed_up = single.bare / total.bare;
    std::printf("%7u %10.3f %9.3f %10.3f %10.3f %9.3f %10.3f %8.3f\n", total.workers,
                total.compute, speed_up, speed_up / total.workers, total.bare, bare_speed_up,
                bare_speed_up / total.workers, speed_up / bare_speed_up);
  }
  std::printf("one worker: compute %.3f s / bare %.3f s = %.3f (%.3f ms per isomer vs %.3f)\n",
              single.compute, single.bare, single.compute / single.bare,
              1e3 * single.compute / isomers, 1e3 * single.bare / isomers);
  std::fflush(stdout);
}

void summarise(const std::vector<Totals>& totals, bool same_result, Summary& summary) {
  const Totals& single = totals.front();
  const double overhead = single.compute / single.bare;
  summary.addFigure("one worker: compute / bare seconds",
                    fixed(single.compute, 2) + " / " + fixed(single.bare, 2));
  summary.addTarget("one worker: compute branch / bare DSYEV loop", fixed(overhead, 3),
                    "<= 1.10", overhead <= 1.10);
  for (std::size_t k = 1; k < totals.size(); ++k) {
    const Totals& total = totals[k];
    const double speed_up = single.compute / total.compute;
    const double bare_speed_up = single.bare / total.bare;
    const std::string w = std::to_string(total.workers);
    summary.addFigure("W = " + w + ": compute s, speed-up (efficiency)",
                      fixed(total.compute, 2) + ", " + fixed(speed_up, 2) + " (" +
                          fixed(speed_up / total.workers, 2) + ")");
    summary.addFigure("W = " + w + ": bare s, speed-up (efficiency)",
                      fixed(total.bare, 2) + ", " + fixed(bare_speed_up, 2) + " (" +
                          fixed(bare_speed_up / total.workers, 2) + ")");
    summary.addTarget("W = " + w + ": compute speed-up / bare-loop speed-up",
                      fixed(speed_up / bare_speed_up, 3), ">= 0.90",
                      speed_up >= 0.9 * bare_speed_up);
  }
  if (totals.size() > 1) {
    summary.addTarget("result.txt bytes and table of every worker count",
                      same_result ? "equal" : "differ", "equal", same_result);
  }
}

}  // namespace

double wholeComputeBranchSeconds(const GraphSet& set, unsigned workers, const std::string& work) {
  const Segment whole{set.path, 0, set.isomers};
  std::vector<double> table(static_cast<std::size_t>(set.isomers));
  std::string result;
  return computeBranchSeconds(whole, set.atoms, workers, work, table.data(), result);
}

OneWorkerRun runComputeBench(const GraphSet& set, const std::string& work, Summary& summary) {
  const unsigned all = usableSolverThreads();
  std::vector<Totals> totals{{1}};
  if (all >= 2) totals.push_back({2});
  if (all > 2) totals.push_back({all});

  const std::vector<Segment> parts = writeSegments(set, work);
  std::printf("\n== Compute branch on %s: %d atoms, %d isomers ==\n", set.path.c_str(),
              set.atoms, set.isomers);
  std::printf("(in %zu consecutive parts; each part run %d times with every configuration\n"
              " in turn, the fastest time of each kept and summed over the parts;\n"
              " bare loop: one DSYEV per isomer on the same matrices)\n",
              parts.size(), kRounds);
  // Per configuration: its Fingerprints, and whether every run's
  // result.txt held the same bytes as the first run of the part.
  std::vector<std::vector<double>> tables(totals.size(),
                                          std::vector<double>(static_cast<std::size_t>(set.isomers)));
  bool same_result = true;
  for (std::size_t s = 0; s < parts.size(); ++s) {
    measurePart(set, parts[s], s, work, totals, tables, same_result);
    std::remove(parts[s].path.c_str());
  }
  for (const std::vector<double>& table : tables) {
    same_result = same_result && std::memcmp(table.data(), tables[0].data(),
                                             table.size() * sizeof(double)) == 0;
  }
  printTotals(totals, set.isomers);
  summarise(totals, same_result, summary);
  return {std::move(tables.front()), totals.front().compute};
}

}  // namespace kavenor::bench
