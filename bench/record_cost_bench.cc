/*
 * Finds out what writing the records costs by doing the same reading and rendering with three ways
 * of output. Each pass reads all graph blocks, renders the records into three counting sinks and
 * flushes them, all within one timing. The fastest pass per way is kept, and the differences
 * between the ways give the cost of the writes and what larger blocks would save, set against the
 * time of a one-worker run.
 */
#include "record_cost_bench.h"

#include <cstdint>
#include <cstdio>

#include "open_file.h"
#include "records/descriptor_sink.h"
#include "records/descriptor_source.h"
#include "spectra/adjacency_listing.h"
#include "spectra/fingerprint_file.h"
#include "stopwatch.h"
#include "records/record_source.h"
#include "records/run_stop.h"
#include "runtime/file_slots.h"
#include "support/matrix_graph_reader.h"

namespace kavenor::bench {
namespace {

// The rendering is the same in all three; they differ only in what happens to the bytes
// afterwards.
enum class Destination { kRecordWrites, kBlockWrites, kNowhere };

constexpr int kRounds = 3;

const char* nameOf(Destination destination) {
  switch (destination) {
    case Destination::kRecordWrites: return "files, one write per hand-over";
    case Destination::kBlockWrites: return "files, 64 KiB blocks";
    case Destination::kNowhere: return "rendered, not written";
  }
  return "?";
}

// A sink that counts what it is handed and passes it on as `destination`
// says. With block writes, what is left is written by `flush`.
class MeasuredSink : public RecordSink {
 public:
  // The descriptor is borrowed: the sink does not close it, so its owner must outlive the sink's
  // last write.
  MeasuredSink(int fd, Destination destination) : fd_(fd), destination_(destination) {}

  std::uint64_t handOvers() const { return hand_overs_; }
  std::uint64_t bytes() const { return bytes_; }
  std::uint64_t writes() const { return writes_; }

  // Has to be called after the last record, because nothing else writes out a remainder below 64
  // KiB. It does nothing for the other two destinations, whose buffer stays empty.
  void flush() {
    if (!buffer_.empty()) writeOut(buffer_);
    buffer_.clear();
  }

 protected:
  // Bytes are counted for kNowhere too, so the ways can be compared. In block mode a hand-over is
  // not split: 65,000 bytes held plus 1,000 more go out as one write of 66,000, and only the final
  // flush may write less than 64 KiB.
  void emit(std::string_view bytes) override {
    ++hand_overs_;
    bytes_ += bytes.size();
    if (destination_ == Destination::kRecordWrites) writeOut(bytes);
    if (destination_ == Destination::kBlockWrites) {
      buffer_.append(bytes);
      if (buffer_.size() >= kBlock) flush();
    }
  }

 private:
  static constexpr std::size_t kBlock = 64 * 1024;

  // The path by which both writing modes reach the file, so `writes_` has one count per call of
  // writeAllOrStop.
  void writeOut(std::string_view bytes) {
    ++writes_;
    writeAllOrStop(fd_, bytes, unitOf(Slot::kResult), "benchmark file");
  }

  int fd_;
  Destination destination_;
  std::string buffer_;
  std::uint64_t hand_overs_ = 0;
  std::uint64_t bytes_ = 0;
  std::uint64_t writes_ = 0;
};

// The counts are totals over the three sinks of a pass.
struct Pass {
  double seconds = 0.0;
  std::uint64_t hand_overs = 0;
  std::uint64_t writes = 0;
  std::uint64_t bytes = 0;
};

Pass recordsOnly(const GraphSet& set, const std::vector<double>& fingerprints, bool listing,
                 Destination destination, const std::string& work) {
  OpenFile graph(set.path, O_RDONLY);
  // Created and emptied even with the listing off; it then stays empty.
  OpenFile listing_file(work + "/isomat.txt", kWriteAfresh);
  OpenFile result_file(work + "/result.txt", kWriteAfresh);
  // Nothing is stored here, but each write still costs its system call, which is what this
  // benchmark looks at.
  OpenFile console_file("/dev/null", O_WRONLY);
  DescriptorSource source(graph.fd(), unitOf(Slot::kInput), set.path);
  MeasuredSink listing_sink(listing_file.fd(), destination);
  MeasuredSink results(result_file.fd(), destination);
  MeasuredSink console(console_file.fd(), destination);
  AdjacencyMatrix matrix(set.atoms);
  MatrixGraphReader reader;
  Pass pass;
  pass.seconds = secondsOf([&] {
    for (std::int32_t i = 1; i <= set.isomers; ++i) {
      // Read with the listing off as well, since reading is part of the run being imitated.
      reader.readGraphBlock(source, set.atoms, i, matrix);
      if (listing) writeAdjacencyListing(listing_sink, i, set.atoms, matrix);
      // Isomers count from 1 and the vector from 0, so `fingerprints` needs at least set.isomers
      // values.
      writeFingerprintRecord(console, results, i, fingerprints[i - 1]);
    }
    // Flushing inside the timing makes the block mode pay for its last blocks, and doing it before
    // the totals below makes those writes count.
    listing_sink.flush();
    results.flush();
    console.flush();
  });
  for (const MeasuredSink* sink : {&listing_sink, &results, &console}) {
    pass.hand_overs += sink->handOvers();
    pass.writes += sink->writes();
    pass.bytes += sink->bytes();
  }
  return pass;
}

// `part` as a percentage of `whole`, or "n/a" without a whole.
std::string shareOf(double part, double whole) {
  // A part of 0.3 s in a whole of 12 s is 2.50 %. The test for a positive whole also covers a run
  // that was not measured, passed as 0.
  return whole > 0.0 ? fixed(100.0 * part / whole, 2) + " %" : "n/a";
}

}  // namespace

void runRecordCostBench(const GraphSet& set, const std::vector<double>& fingerprints,
                        double one_worker_seconds, const std::string& work,
                        Summary& summary) {
  std::printf("\n== Records of the compute branch without the solver (%d isomers) ==\n",
              set.isomers);
  std::printf("(fastest of %d rounds; share of 1w: of the one-worker compute branch)\n", kRounds);
  std::printf("(console to /dev/null; the listing is handed over once per isomer block,\n"
              " each Fingerprint record once to the console and once to result.txt)\n");
  std::printf("%-8s %-32s %9s %11s %10s %8s %12s\n", "listing", "records go to", "seconds",
              "hand-overs", "write(2)", "MB", "share of 1w");
  // The order matters: the differences below take index 0 as record writes, 1 as block writes and
  // 2 as no writes.
  constexpr Destination kDestinations[] = {Destination::kRecordWrites, Destination::kBlockWrites,
                                           Destination::kNowhere};
  for (bool listing : {false, true}) {
    // The fastest of a few rounds, each round every destination in turn.
    Pass best[3];
    for (int round = 0; round < kRounds; ++round) {
      for (int d = 0; d < 3; ++d) {
        Pass pass = recordsOnly(set, fingerprints, listing, kDestinations[d], work);
        // Time and counts are replaced together, so a table row describes one single pass.
        if (round == 0 || pass.seconds < best[d].seconds) best[d] = pass;
      }
    }
    for (int d = 0; d < 3; ++d) {
      const Pass& pass = best[d];
      std::printf("%-8s %-32s %9.3f %11llu %10llu %8.1f %11s\n", listing ? "on" : "off",
                  nameOf(kDestinations[d]), pass.seconds,
                  static_cast<unsigned long long>(pass.hand_overs),
                  static_cast<unsigned long long>(pass.writes), pass.bytes / 1e6,
                  shareOf(pass.seconds, one_worker_seconds).c_str());
    }
    std::fflush(stdout);
    // With 0.50, 0.42 and 0.40 s for the three ways, the writes cost 0.10 s and blocks save 0.08
    // s. Each time is the best of its own rounds, so noise can turn a small difference negative.
    const double write_cost = best[0].seconds - best[2].seconds;
    const double block_saving = best[0].seconds - best[1].seconds;
    const std::string label = std::string("listing ") + (listing ? "on" : "off") + ": ";
    summary.addFigure(label + "cost of a write(2) per hand-over (share of 1-worker run)",
                      fixed(write_cost, 3) + " s (" + shareOf(write_cost, one_worker_seconds) +
                          ")");
    summary.addFigure(label + "saved by 64 KiB blocks (share of 1-worker run)",
                      fixed(block_saving, 3) + " s (" +
                          shareOf(block_saving, one_worker_seconds) + ")");
  }
  // Both files are rewritten by each pass, so they are removed only after the last one.
  std::remove((work + "/isomat.txt").c_str());
  std::remove((work + "/result.txt").c_str());
}

}  // namespace kavenor::bench
