// Rank 0's side of the transport: the compute ranks and the thread that
// keeps them busy.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <string_view>
#include <thread>
#include <vector>

#include <mpi.h>

#include "cluster/remote_flows.h"
#include "cluster/wire.h"

namespace kavenor {

// What RemoteFlows promises, for one job.
class Dispatcher {
 public:
  Dispatcher();
  ~Dispatcher();
  Dispatcher(const Dispatcher&) = delete;
  Dispatcher& operator=(const Dispatcher&) = delete;

  int computeRanks() const { return static_cast<int>(links_.size()); }
  std::int64_t remoteWorkers() const;
  std::int64_t capacity(std::int32_t atoms) const;
  void start(IsomerFeed& feed, std::int32_t atoms);
  bool close();

 private:
  // An encoded batch that MPI may still be sending.
  struct Outgoing {
    std::vector<std::uint32_t> words;
    MPI_Request request = MPI_REQUEST_NULL;
  };
  // One compute rank as rank 0 sees it.
  struct RankLink {
    int rank = 0;
    std::int32_t workers = 0;
    std::size_t batch = 0;  // isomers per batch
    int free_batches = 0;
    std::list<Outgoing> sending;
    bool ended = false;
  };

  void run();
  void fail(std::string_view reason);
  // Takes every message waiting at rank 0; false when MPI fails. `busy` is
  // set when there was one.
  bool receiveAll(bool& busy, bool deliver);
  bool reapSends();
  RankLink* readiestLink();
  bool sendBatch(RankLink& link, std::size_t count);
  bool inFlight() const;
  bool sayEnd();
  bool awaitGoodbyes();

  std::vector<RankLink> links_;
  IsomerFeed* feed_ = nullptr;
  std::int32_t atoms_ = 0;
  std::vector<ClaimedIsomer> claimed_;
  std::vector<wire::Outcome> received_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  bool started_ = false;
  bool closed_ = false;
  bool ended_ok_ = true;
};

}  // namespace kavenor
