/*
 * Measures how fast graph blocks can be read from a file into the indices of their 1-entries, by
 * two readers. An untimed pass first warms the page cache, then each reader goes over the whole
 * file for several rounds and its fastest round counts. A checksum over the indices ties the two
 * together: it keeps the work from being dropped and is compared at the end. The faster path's
 * rate is judged against a target and returned to the caller.
 */
#include "read_rate_bench.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "open_file.h"
#include "records/descriptor_source.h"
#include "spectra/adjacency_matrix.h"
#include "spectra/graph_reader.h"
#include "stopwatch.h"
#include "records/record_source.h"
#include "support/matrix_graph_reader.h"
#include "support/matrix_ones.h"

namespace kavenor::bench {
namespace {

constexpr int kRounds = 5;
// A C100 graph block: the separator record "0" and 100 records of 16 bytes.
constexpr double kC100BytesPerIsomer = 1602.0;
// 1,000 cores at about 2.2 ms of solver time per C100 isomer.
constexpr double kTargetMegabytesPerSecond = 700.0;

// The first way fills a matrix and searches it for its ones; the second has the reader deliver the
// ones directly.
enum class Way { kGeneralAndScan, kOnes };

// Seconds to read every block once; `checksum` sums the ones so that no
// work can be left out.
double readAll(const std::string& path, const GraphShape& shape, Way way,
               std::uint64_t& checksum) {
  // Opened anew on each call, so that a round starts at the first block. Opening and allocating
  // are outside the timing.
  OpenFile file(path, O_RDONLY);
  DescriptorSource source(file.fd(), 10, path);
  GraphReader reader;
  MatrixGraphReader matrix_reader;
  AdjacencyMatrix matrix(shape.atoms);
  std::vector<std::uint32_t> ones;
  checksum = 0;
  return secondsOf([&] {
    // Blocks are numbered from 1 and read in file order from a single source.
    for (std::int32_t i = 1; i <= shape.isomers; ++i) {
      if (way == Way::kOnes) {
        reader.readGraphBlockOnes(source, shape.atoms, i, ones);
      } else {
        matrix_reader.readGraphBlock(source, shape.atoms, i, matrix);
        ones = onesOf(matrix);
      }
      // Both ways pay for this sum alike, and it does not depend on the order of the indices.
      for (std::uint32_t e : ones) checksum += e;
    }
  });
}

struct Rate {
  double seconds = 0.0;
  double isomers_per_second = 0.0;
  double megabytes_per_second = 0.0;
  std::uint64_t checksum = 0;
};

Rate bestRate(const std::string& path, const GraphShape& shape, double bytes, Way way) {
  Rate best;
  for (int round = 0; round < kRounds; ++round) {
    std::uint64_t checksum = 0;
    double seconds = readAll(path, shape, way, checksum);
    // Only the time is chosen by speed. The checksum is simply that of the last round, as the
    // rounds read the same file.
    if (round == 0 || seconds < best.seconds) best.seconds = seconds;
    best.checksum = checksum;
  }
  // Megabytes are decimal: 1,602,000 bytes in 0.002 s give 801 MB/s. `bytes` must be the size of
  // the whole file, since a round reads all its blocks.
  best.isomers_per_second = shape.isomers / best.seconds;
  best.megabytes_per_second = bytes / best.seconds / 1e6;
  return best;
}

}  // namespace

double runReadRateBench(const std::string& path, const GraphShape& shape, Summary& summary) {
  const double bytes = static_cast<double>(std::filesystem::file_size(path));
  std::printf("\n== Reading graph blocks into their ones, listing off (%d isomers of %d atoms, "
              "%.1f MB, %.0f bytes per isomer) ==\n",
              shape.isomers, shape.atoms, bytes / 1e6, bytes / shape.isomers);
  std::printf("(one flow, file in the page cache, fastest of %d rounds)\n", kRounds);
  std::printf("%-36s %9s %12s %9s %16s\n", "reader", "seconds", "isomers/s", "MB/s",
              "C100 isomers/s");
  std::uint64_t checksum = 0;
  // Without this pass the general reader, which is measured first, would bear the cost of loading
  // the file in its first round.
  readAll(path, shape, Way::kOnes, checksum);  // brings the file into the page cache
  const Rate general = bestRate(path, shape, bytes, Way::kGeneralAndScan);
  const Rate fast = bestRate(path, shape, bytes, Way::kOnes);
  // The last column turns the byte rate into C100 isomers, whatever the file holds: 700 MB/s over
  // 1602 bytes is about 436,954 isomers/s.
  auto row = [](const char* name, const Rate& rate) {
    std::printf("%-36s %9.3f %12.0f %9.1f %16.0f\n", name, rate.seconds,
                rate.isomers_per_second, rate.megabytes_per_second,
                rate.megabytes_per_second * 1e6 / kC100BytesPerIsomer);
  };
  row("general reader, matrix scanned", general);
  row("readGraphBlockOnes", fast);
  std::fflush(stdout);
  summary.addTarget("reading: readGraphBlockOnes gives the general reader's ones",
                    fast.checksum == general.checksum ? "same" : "DIFFERENT", "same",
                    fast.checksum == general.checksum);
  summary.addFigure("reading: general reader + matrix scan, MB/s (isomers/s)",
                    fixed(general.megabytes_per_second, 1) + " (" +
                        fixed(general.isomers_per_second, 0) + ")");
  // The slower reader's time is on top, so a value above 1 is the gain of the fast path.
  summary.addFigure("reading: fast path / general reader + scan",
                    fixed(general.seconds / fast.seconds, 2));
  summary.addFigure("reading: fast path at C100's 1,602 bytes per isomer, isomers/s",
                    fixed(fast.megabytes_per_second * 1e6 / kC100BytesPerIsomer, 0));
  summary.addTarget("reading: fast path MB/s of graph file (isomers/s)",
                    fixed(fast.megabytes_per_second, 1) + " (" +
                        fixed(fast.isomers_per_second, 0) + ")",
                    ">= " + fixed(kTargetMegabytesPerSecond, 0),
                    fast.megabytes_per_second >= kTargetMegabytesPerSecond);
  // Back from megabytes to bytes per second, the unit in which runSolverScalingBench takes its
  // reading rate.
  return fast.megabytes_per_second * 1e6;
}

}  // namespace kavenor::bench
