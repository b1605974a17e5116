// kavenor_bench GRAPH_FILE WORK_FOLDER [PART...]
//
// The benchmarks of the compute branch, its records, the matching phase
// and a real run, each printing ratios measured in the same run, then a
// summary with PASS or FAIL for each target. PART is any of memory, scale,
// compute, records, matching, margin, conversion, reading, scaling, exact, names, lanes (all of
// them by default). The exact benchmark works on the reading benchmark's file and pairs copies of
// it; the names benchmark names that file and the planar code KAVENOR_NAMES_DATA names, if any;
// the lanes benchmark works on C60 of the examples, the reading benchmark's file and 200-atom
// graphs. The
// reading benchmark reads the graph file that the environment variable
// KAVENOR_READING_DATA names, else GRAPH_FILE. The part solver (not in the
// default set) prints one line of solver figures and nothing else. Exit status 0 when every
// target passed, 1 when one failed, 2 on a usage or setup error. The part
// exact-planar (not in the default set either) pairs the planar code that
// KAVENOR_BENCH_DATA names (the shared C120 set, unpacked) with itself
// against the same isomers as text, on all cores, one core and a pipe.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "compute_bench.h"
#include "conversion_bench.h"
#include "exact_bench.h"
#include "graph_set.h"
#include "margin_bench.h"
#include "matching_bench.h"
#include "matching_scale_bench.h"
#include "memory_bench.h"
#include "names_bench.h"
#include "read_rate_bench.h"
#include "record_cost_bench.h"
#include "solver_pass_bench.h"
#include "solver_scaling_bench.h"
#include "spectra_lanes_bench.h"
#include "summary.h"
#include "records/run_stop.h"
#include "runtime/report.h"

namespace kavenor::bench {
namespace {

// The largest isomer set the tool is meant for (C100).
constexpr std::int32_t kLargestIsomerSet = 285914;

std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

int run(const std::string& graph, const std::string& reading_graph, const std::string& work,
        const std::set<std::string>& parts) {
  // The solver pass is asked for by name only (bench/solver-bench.sh).
  auto wanted = [&](const std::string& part) {
    return parts.empty() ? part != "solver" && part != "exact-planar" : parts.count(part) != 0;
  };
  std::filesystem::create_directories(work);
  if (wanted("solver")) {
    runSolverPassBench(loadGraphSet(graph), work);
    return 0;
  }
  Summary summary;
  summary.addFigure("load average at start (1, 5, 15 min)", loadAverage());
  const GraphShape shape = shapeOfGraphFile(graph);
  if (wanted("memory")) runMemoryBench(graph, shape, KAVENOR_BINARY, work, summary);
  // Before the benchmarks that fill this process's memory, which each child
  // of this one would count.
  if (wanted("scale")) runMatchingScaleBench({1'000'000, 10'000'000, 100'000'000}, summary);
  if (wanted("compute") || wanted("records")) {
    const GraphSet set = loadGraphSet(graph);
    OneWorkerRun one_worker;
    if (wanted("compute")) {
      one_worker = runComputeBench(set, work, summary);
    } else {
      one_worker.fingerprints.assign(static_cast<std::size_t>(set.isomers), -31.5278640450004);
    }
    if (wanted("records")) {
      runRecordCostBench(set, one_worker.fingerprints, one_worker.seconds, work, summary);
    }
  }
  if (wanted("matching")) runMatchingBench(kLargestIsomerSet, work, summary);
  if (wanted("margin")) runMarginBench(kLargestIsomerSet, work, summary);
  if (wanted("conversion")) runConversionBench(KAVENOR_PLANAR_DATA, work, summary);
  if (wanted("exact")) {
    // On a set of different isomers (a file of repeated copies holds each
    // isomer several times, which kavenor-exact reports with status 1).
    runExactRatioBench(reading_graph, shapeOfGraphFile(reading_graph), work, summary);
    runExactLargeBench(reading_graph, work, summary);
  }
  if (wanted("exact-planar")) {
    // The shared set's path (KAVENOR_BENCH_DATA, planar code unpacked).
    const char* planar = std::getenv("KAVENOR_BENCH_DATA");
    if (planar == nullptr || *planar == '\0') {
      summary.addFigure("kavenor-exact on planar code", "not run: KAVENOR_BENCH_DATA names no file");
    } else {
      runExactPlanarBench(std::filesystem::absolute(planar).string(), work, summary);
    }
  }
  if (wanted("names")) {
    // The C80 set, and the C100 planar code that KAVENOR_NAMES_DATA names.
    const char* c100 = std::getenv("KAVENOR_NAMES_DATA");
    runNamesBench({reading_graph, c100 != nullptr ? c100 : ""}, work, summary);
  }
  if (wanted("reading") || wanted("scaling")) {
    const double rate = runReadRateBench(reading_graph, shapeOfGraphFile(reading_graph), summary);
    if (wanted("scaling")) runSolverScalingBench(loadGraphSet(reading_graph), rate, summary);
  }
  if (wanted("lanes")) {
    // C60 as the examples hold it, the first 8192 isomers of the reading
    // benchmark's file (C80) and 400 random cubic graphs of 200 atoms.
    runSpectraLanesBench(loadGraphSet(KAVENOR_EXAMPLE_C60), KAVENOR_SYSTEM_LAPACK, 2, summary);
    runSpectraLanesBench(firstIsomers(loadGraphSet(reading_graph), 8192), KAVENOR_SYSTEM_LAPACK, 2,
                         summary);
    runSpectraLanesBench(randomCubicSet(200, 400, 200), KAVENOR_SYSTEM_LAPACK, 2, summary);
  }
  summary.addFigure("load average at end (1, 5, 15 min)", loadAverage());
  return summary.print() ? 0 : 1;
}

}  // namespace
}  // namespace kavenor::bench

int main(int argc, char** argv) {
  kavenor::setReportTag("kavenor_bench");
  if (argc < 3) {
    kavenor::reportLine(std::string("usage: ") + argv[0] +
                        " GRAPH_FILE WORK_FOLDER"
                        " [memory|scale|compute|records|matching|margin|reading|scaling|exact|exact-planar|names|lanes|solver ...]");
    return 2;
  }
  std::set<std::string> parts(argv + 3, argv + argc);
  try {
    // Absolute, as the benchmarks change folders.
    const char* reading = std::getenv("KAVENOR_READING_DATA");
    const char* reading_graph = reading != nullptr && *reading != '\0' ? reading : argv[1];
    return kavenor::bench::run(std::filesystem::absolute(argv[1]).string(),
                               std::filesystem::absolute(reading_graph).string(),
                               std::filesystem::absolute(argv[2]).string(), parts);
  } catch (const std::exception& error) {
    // A run-time stop is one too: its message names the unit and file.
    kavenor::reportLine(error.what());
    return 2;
  }
}
