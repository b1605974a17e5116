/*
 * Times the matching of two generated tables in three ways: the index alone, the whole phase with
 * its output, and a plain scan. plantedTables builds the second table as a shuffled, slightly
 * disturbed copy of the first and records where each value went. runMatchingBench then takes the
 * fastest of several rounds for index and phase, keeps the index's answers in indexed, and holds
 * them against the scan on a sample and against the planted positions for all isomers.
 */
#include "matching_bench.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <random>
#include <stdexcept>
#include <vector>

#include "app/pairing_output.h"
#include "match/pairing.h"
#include "match/partner_index.h"
#include "match/tolerance.h"
#include "open_file.h"
#include "records/descriptor_sink.h"
#include "stopwatch.h"
#include "records/record_sink.h"
#include "runtime/console.h"
#include "runtime/file_slots.h"
#include "support/partner_scan.h"

namespace kavenor::bench {
namespace {

// Scanning for every isomer would take time growing with the square of the table size, so the scan
// is timed on at most this many queries.
constexpr std::int32_t kScanSample = 4000;

struct Tables {
  std::vector<double> current;
  std::vector<double> other;
  std::vector<std::int32_t> planted;  // planted[i]: position (from 1) of i's twin
};

// Fingerprints spread like real ones (-45 to 60); the twin of each differs
// by less than a thousandth of the tolerance.
Tables plantedTables(std::int32_t isomers) {
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> value(-45.0, 60.0);
  std::uniform_real_distribution<double> noise(-1e-3 * kMatchTolerance, 1e-3 * kMatchTolerance);
  Tables tables;
  const std::size_t n = static_cast<std::size_t>(isomers);
  tables.current.resize(n);
  for (double& v : tables.current) v = value(random);
  std::vector<std::int32_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), random);
  tables.other.resize(n);
  tables.planted.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    // If order[0] is 4, the twin of entry 0 lands in other[4] and planted[0] is 5, counted from 1
    // like the partners it is later compared with.
    tables.other[order[i]] = tables.current[i] + noise(random);
    tables.planted[i] = order[i] + 1;
  }
  return tables;
}

constexpr int kRounds = 3;

// A console that renders its records and writes them nowhere.
class DiscardingSink : public RecordSink {
 protected:
  void emit(std::string_view) override {}
};

// The whole matching phase as the program runs it, in folder `work`: the
// pairing, then its records to the console (written to /dev/null one by
// one, or only rendered) and to relat.txt.
double matchingPhaseSeconds(const Tables& tables, const std::string& work,
                            bool console_written) {
  std::vector<std::int32_t> link(tables.current.size());
  OpenFile null("/dev/null", O_WRONLY);
  DescriptorSink written(null.fd(), kConsoleOutputUnit, kConsoleOutputName);
  DiscardingSink discarded;
  // The cast gives both branches the common base type, which the conditional needs to yield a
  // single reference.
  RecordSink& console = console_written ? static_cast<RecordSink&>(written) : discarded;
  char here[4096];
  // relat.txt is opened by its bare name, so the process moves into work for the run; the starting
  // folder is saved to return to afterwards.
  if (::getcwd(here, sizeof here) == nullptr || ::chdir(work.c_str()) != 0) {
    throw std::runtime_error("cannot enter the work folder " + work);
  }
  double seconds = secondsOf([&] {
    // File and sink live inside the lambda, so their destruction is timed too. The sink is
    // declared second and therefore destroyed first, while the file object still exists.
    OpenFile relation_file("relat.txt", kWriteAfresh);
    DescriptorSink relation(relation_file.fd(), unitOf(Slot::kRelation), "relat.txt");
    Pairing pairing = pairFingerprints(tables.current, tables.other, link);
    writePairing(pairing, console, relation);
  });
  // Must come before the return to the starting folder, as the name is relative.
  std::remove("relat.txt");
  if (::chdir(here) != 0) throw std::runtime_error("cannot return to the starting folder");
  return seconds;
}

}  // namespace

void runMatchingBench(std::int32_t isomers, const std::string& work, Summary& summary) {
  std::printf("\n== Matching %d x %d Fingerprints (planted permutation, noise < 1e-13) ==\n",
              isomers, isomers);
  std::printf("(fastest of %d rounds, console to /dev/null)\n", kRounds);
  const Tables tables = plantedTables(isomers);
  const std::size_t n = tables.current.size();

  // The fastest of a few rounds of each.
  std::vector<std::int32_t> indexed(n);
  double build = 0.0, queries = 0.0, phase = 0.0, phase_unwritten = 0.0;
  for (int round = 0; round < kRounds; ++round) {
    std::unique_ptr<PartnerIndex> index;
    const double b = secondsOf(
        [&] { index = std::make_unique<PartnerIndex>(tables.other); });
    const double q = secondsOf([&] {
      for (std::size_t i = 0; i < n; ++i) indexed[i] = index->firstPartner(tables.current[i]);
    });
    // Build and query times are taken together from the round with the smallest sum, so the
    // printed total is one that was really measured.
    if (round == 0 || b + q < build + queries) {
      build = b;
      queries = q;
    }
    const double p = matchingPhaseSeconds(tables, work, true);
    if (round == 0 || p < phase) phase = p;
    const double u = matchingPhaseSeconds(tables, work, false);
    if (round == 0 || u < phase_unwritten) phase_unwritten = u;
  }
  const std::int32_t sample = std::min(kScanSample, isomers);
  // For 1,000,000 isomers the stride is 250 and the queries are 0, 250 and so on up to 999,750.
  // sample does not exceed n, so the stride is at least 1; isomers must be positive.
  const std::size_t stride = n / static_cast<std::size_t>(sample);
  std::int32_t disagreements = 0;
  const double scan_sample = secondsOf([&] {
    for (std::int32_t s = 0; s < sample; ++s) {
      const std::size_t i = static_cast<std::size_t>(s) * stride;
      std::int32_t j = firstPartnerByScan(tables.current[i], tables.other);
      disagreements += j != indexed[i];
    }
  });
  // If 4000 of 1,000,000 queries take 2 s, the estimate is 500 s.
  const double scan_estimate = scan_sample * static_cast<double>(n) / sample;
  std::int32_t twins = 0;
  // A count below n need not be an error: another value within the tolerance may stand earlier in
  // the table than the planted twin. The count is therefore printed but sets no target.
  for (std::size_t i = 0; i < n; ++i) twins += indexed[i] == tables.planted[i];

  std::printf("index: build %.3f s + %zu queries %.3f s = %.3f s\n", build, n, queries,
              build + queries);
  std::printf("whole matching phase (index, warnings, console and relat.txt): %.3f s\n", phase);
  std::printf("the same with the console records rendered, not written: %.3f s\n",
              phase_unwritten);
  std::printf("plain scan: %d queries (every %zu-th) %.3f s -> all %zu queries about %.1f s\n",
              sample, stride, scan_sample, n, scan_estimate);
  std::printf("scan / index: about %.0f x; index and scan disagree on %d of %d sampled "
              "queries; %d of %zu isomers found their planted twin first\n",
              scan_estimate / (build + queries), disagreements, sample, twins, n);

  summary.addTarget("matching " + std::to_string(isomers) + ": whole phase seconds",
                    fixed(phase, 3), "<= 1 s", phase <= 1.0);
  summary.addFigure("matching: index build + queries seconds", fixed(build + queries, 3));
  summary.addFigure("matching: whole phase, console not written, seconds",
                    fixed(phase_unwritten, 3));
  summary.addFigure("matching: plain scan seconds (estimated from " +
                        std::to_string(sample) + " queries)",
                    fixed(scan_estimate, 1));
  summary.addTarget("matching: index = scan on sampled queries",
                    std::to_string(disagreements) + " differ", "0 differ", disagreements == 0);
}

}  // namespace kavenor::bench
