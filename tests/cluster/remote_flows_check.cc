// Runs under mpirun: rank 0 feeds the isomers of a graph file through the
// remote flows to the compute ranks and checks that every Fingerprint that
// comes back is bit for bit the one computed here, that each isomer comes
// back once, and that no more isomers are out than capacity() allows.
//
//   remote_flows_check GRAPH ATOMS [kill-after N]
//
// With kill-after, rank 0 writes each Fingerprint in isomer order as one
// record to records.txt and, once N are written, kills compute rank 1 (its
// pid from compute-1.pid, which each compute rank writes at start): the job
// must then end by itself.
#include <mpi.h>
#include <signal.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "cluster/mpi_session.h"
#include "cluster/compute_rank.h"
#include "cluster/dispatcher.h"
#include "spectra/fingerprint.h"
#include "spectra/spectrum.h"
#include "records/record_source.h"
#include "records/run_stop.h"
#include "support/matrix_graph_reader.h"
#include "records/string_source.h"

namespace kavenor {
namespace {

struct Isomer {
  std::vector<std::uint32_t> ones;
  double expected = 0.0;
};

// Every isomer of the file, with its Fingerprint computed in this process.
std::vector<Isomer> readIsomers(const std::string& path, std::int32_t atoms) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  StringSource graph(text.str());
  MatrixGraphReader reader;
  AdjacencyMatrix matrix(atoms);
  CheckedArray<double> spectrum(extentOf(atoms));
  CheckedArray<double> workspace = solverWorkspace(atoms);
  std::vector<Isomer> isomers;
  const std::uint64_t entries = extentOf(atoms) * extentOf(atoms);
  try {
    for (std::int32_t i = 1;; ++i) {
      reader.readGraphBlock(graph, atoms, i, matrix);
      Isomer& isomer = isomers.emplace_back();
      for (std::uint64_t e = 0; e < entries; ++e) {
        if (matrix.data()[e] != 0.0) isomer.ones.push_back(static_cast<std::uint32_t>(e));
      }
      isomer.expected = computeFingerprint(matrix, atoms, spectrum.span(), workspace.span());
    }
  } catch (const RunStop&) {
    // the end of the file
  }
  return isomers;
}

// A ring of `capacity` isomers like the pipeline's: isomer k may be claimed
// only while k is less than `capacity` ahead of the first unfinished one.
class CheckingFeed : public IsomerFeed {
 public:
  CheckingFeed(std::vector<Isomer>& isomers, std::int64_t capacity, long kill_after)
      : isomers_(isomers), capacity_(capacity), kill_after_(kill_after),
        done_(isomers.size(), false), got_(isomers.size(), 0.0) {
    if (kill_after_ >= 0) records_ = std::fopen("records.txt", "w");
  }

  FeedClaim claim(std::span<ClaimedIsomer> out, std::chrono::microseconds patience) override {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, patience, [this] { return closed() || claimable() > 0; });
    std::size_t count = std::min(out.size(), claimable());
    for (std::size_t c = 0; c < count; ++c, ++next_claim_) {
      out[c] = {static_cast<std::int64_t>(next_claim_ + 1), isomers_[next_claim_].ones};
    }
    return {count, closed()};
  }

  void finish(std::int64_t number, double fingerprint) override {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto index = static_cast<std::size_t>(number - 1);
    if (number < 1 || index >= next_claim_ || done_[index]) {
      problem("isomer " + std::to_string(number) + " finished but not claimed or twice");
      return;
    }
    done_[index] = true;
    got_[index] = fingerprint;
    while (head_ < done_.size() && done_[head_]) writeRecord(head_++);
    changed_.notify_all();
  }

  void fail(std::string_view reason) override {
    std::lock_guard<std::mutex> lock(mutex_);
    problem("the remote flows failed: " + std::string(reason));
    failed_ = true;
    changed_.notify_all();
  }

  // Waits until every isomer is finished or the flows failed.
  void awaitEnd() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return closed(); });
  }

  // The count of problems found, each reported on standard error.
  int problems() const { return problems_ + mismatches(); }

 private:
  bool closed() const { return failed_ || head_ == isomers_.size(); }
  std::size_t claimable() const {
    const std::size_t limit = std::min(isomers_.size(), head_ + static_cast<std::size_t>(capacity_));
    return limit > next_claim_ ? limit - next_claim_ : 0;
  }
  void problem(const std::string& text) {
    std::fprintf(stderr, "remote_flows_check: %s\n", text.c_str());
    ++problems_;
  }
  int mismatches() const {
    int count = 0;
    for (std::size_t i = 0; i < isomers_.size(); ++i) {
      if (std::memcmp(&got_[i], &isomers_[i].expected, sizeof(double)) == 0) continue;
      if (++count <= 5) std::fprintf(stderr, "remote_flows_check: isomer %zu: %.17g, here %.17g\n",
                                     i + 1, got_[i], isomers_[i].expected);
    }
    return count;
  }
  void writeRecord(std::size_t index);

  std::vector<Isomer>& isomers_;
  const std::int64_t capacity_;
  const long kill_after_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<bool> done_;
  std::vector<double> got_;
  std::size_t next_claim_ = 0;
  std::size_t head_ = 0;  // first unfinished isomer
  bool failed_ = false;
  int problems_ = 0;
  std::FILE* records_ = nullptr;
};

void killComputeRank(int rank) {
  std::ifstream file("compute-" + std::to_string(rank) + ".pid");
  pid_t pid = 0;
  if (file >> pid && pid > 0) ::kill(pid, SIGKILL);
}

// One record per isomer, each in one write, as the program writes them.
void CheckingFeed::writeRecord(std::size_t index) {
  if (records_ == nullptr) return;
  char line[64];
  int length = std::snprintf(line, sizeof line, "%8zu %.17g\n", index + 1, got_[index]);
  if (::write(::fileno(records_), line, static_cast<std::size_t>(length)) != length) problem("write");
  if (static_cast<long>(index + 1) == kill_after_) killComputeRank(1);
}

int runRankZero(const std::string& path, std::int32_t atoms, long kill_after) {
  std::vector<Isomer> isomers = readIsomers(path, atoms);
  Dispatcher flows;
  if (isomers.empty() || flows.computeRanks() < 1) {
    std::fprintf(stderr, "remote_flows_check: no isomers or no compute rank\n");
    return 2;
  }
  CheckingFeed feed(isomers, flows.capacity(atoms), kill_after);
  flows.start(feed, atoms);
  feed.awaitEnd();
  const bool ended = flows.close();
  const int problems = feed.problems() + (ended ? 0 : 1);
  std::printf("remote_flows_check: %zu isomers, %d compute ranks, %lld remote workers, "
              "capacity %lld, %d problems\n",
              isomers.size(), flows.computeRanks(), static_cast<long long>(flows.remoteWorkers()),
              static_cast<long long>(flows.capacity(atoms)), problems);
  return problems == 0 ? 0 : 1;
}

void writePid(int rank) {
  std::ofstream("compute-" + std::to_string(rank) + ".pid") << ::getpid() << "\n";
}

}  // namespace
}  // namespace kavenor

int main(int argc, char** argv) {
  kavenor::MpiSession session;
  if (session.rank() != 0) {
    if (argc == 5) kavenor::writePid(session.rank());
    return kavenor::runComputeRank();
  }
  if (argc != 3 && !(argc == 5 && std::strcmp(argv[3], "kill-after") == 0)) {
    std::fprintf(stderr, "usage: remote_flows_check GRAPH ATOMS [kill-after N]\n");
    MPI_Abort(MPI_COMM_WORLD, 2);
  }
  const long kill_after = argc == 5 ? std::atol(argv[4]) : -1;
  return kavenor::runRankZero(argv[1], static_cast<std::int32_t>(std::atoi(argv[2])), kill_after);
}
