// An ordered pipeline: items are read and written in order by the main
// flow and computed in between, in any order, by several computing flows.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <span>
#include <vector>

#include "runtime/worker_thread.h"

namespace kavenor {

// What the pipeline does with each item. Items are numbered from 1; an
// item in flight lives at a place of a ring (number % places), which the
// stages own: the pipeline never reuses a place before its item is written.
class PipelineStages {
 public:
  virtual ~PipelineStages() = default;
  // Main flow: reads item `number` into `place`. May raise a stop.
  virtual void read(std::int64_t number, std::size_t place) = 0;
  // Main flow, before computing flow `flow` starts: obtains its buffers;
  // false when they cannot be had. Flows are prepared in rising order from
  // 0, the main flow's own, which must be had (false gives std::bad_alloc).
  virtual bool prepareFlow(unsigned flow) = 0;
  // Any computing flow: computes the items at `places` (consecutive items
  // in rising order, one or more) with the buffers of `flow`. Raises
  // nothing, but for the one flow (see the one-flow constructor), whose
  // stop is raised again by run() at once.
  virtual void compute(std::span<const std::size_t> places, unsigned flow) = 0;
  // The most items a flow computes at once (at least 1; at most 64 are
  // taken).
  virtual std::size_t batchSize() const { return 1; }
  // Main flow: writes item `number` from `place`. May raise a stop.
  virtual void write(std::int64_t number, std::size_t place) = 0;
};

// Runs items 1 to `items` through the stages with up to `workers` worker
// threads. Promises:
// - Order: items are read and written in rising order, each write after
//   its compute; what is written is what one flow doing read, compute and
//   write item by item would write.
// - Stops: a stop raised by read() of item k is raised again by run() after
//   items 1 to k - 1 are written, and nothing after them; a stop raised by
//   write() leaves run() at once.
// - Interrupts: worker threads block the keyboard interrupts, so that the
//   main flow handles them whatever it is doing.
// - Fewer workers: a worker whose buffers or thread cannot be had is not
//   started; with none started (workers() == 0) and no flow from outside,
//   the caller goes on with a pipeline of one flow.
// - Flows from outside (other processes) take items in batches with
//   takeItems() and hand them back with finishItem(); the ring must hold
//   what they may have taken besides what the pipeline's own flows need.
// - Main flow computing: when the workers take every core that the process
//   may run on, the main flow also computes items (a batch, as far as they
//   are read) whenever it would otherwise wait.
// - Batches: a flow computes up to batchSize() consecutive items at once.
//   A worker takes that many where they are read and untaken, fewer only
//   when reading has ended or the ring is full.
//
// Its workers are WorkerThreads of its own, not the run's WorkerPool: each
// flow's buffers are had on the main flow before its thread starts (a flow
// without them is not started), and the threads live for exactly one run
// of items, for which the main flow reads and writes while they compute; a
// pool that takes one job after another adds nothing to that.
class OrderedPipeline {
 public:
  // `places`: the ring's size, items in flight at most; at least 1.
  OrderedPipeline(PipelineStages& stages, std::int64_t items, std::size_t places,
                  unsigned workers);
  // One flow: the main flow reads, computes (as flow 0) and writes each
  // batch of batchSize() items in turn (each item in turn for a batch of
  // one), the next batch read only after the last is written; no worker
  // thread, and no item for flows from outside. The promises above hold.
  OrderedPipeline(PipelineStages& stages, std::int64_t items);
  // Ends and joins the worker threads.
  ~OrderedPipeline();
  OrderedPipeline(const OrderedPipeline&) = delete;
  OrderedPipeline& operator=(const OrderedPipeline&) = delete;

  // The worker threads that could be started.
  std::size_t workers() const { return threads_.size(); }
  // The ring place of item `number`.
  std::size_t placeOf(std::int64_t number) const;

  // Runs the whole pipeline on the calling flow, the main flow.
  void run();

  // Items taken by a flow from outside: numbers first .. first + count - 1.
  // `closed`: no item will ever be given again (reading has ended or met a
  // stop, or the pipeline was closed).
  struct Taken {
    std::int64_t first = 0;
    std::size_t count = 0;
    bool closed = false;
  };
  // For computing flows outside the pipeline's own threads (other
  // processes), from any one thread: waits at most `patience` until an item
  // is read and not yet taken; then takes up to `most` such items in order.
  Taken takeItems(std::size_t most, std::chrono::microseconds patience);
  // The item `number`, taken by takeItems(), is computed: its result is at
  // its place.
  void finishItem(std::int64_t number);
  // From any thread: the items taken from outside and not finished will
  // never be. run() writes what it can before them and then raises `why`.
  void abandon(std::exception_ptr why);
  // Ends takeItems() waits for good, also while run() goes on.
  void close();

 private:
  bool startWorker(unsigned flow);
  void readAhead(std::exception_ptr& stop);
  void endReadingWhenDone(bool stopped);
  void raiseWhenAbandoned();
  void waitForTurn();
  void writeFinished();
  // Marks items first to first + count - 1 computed; true when one of them
  // is the next to write.
  bool markDone(std::int64_t first, std::int64_t count);
  bool computeUntaken();
  // Computes the items taken, first to first + count - 1, on `flow`; true
  // when one of them is the next to write.
  bool computeTaken(std::int64_t first, std::int64_t count, unsigned flow);
  void work(unsigned flow);

  PipelineStages& stages_;
  const std::int64_t items_;
  const std::size_t places_;
  const std::int64_t batch_;  // items a flow computes at once
  bool main_computes_ = false;
  std::deque<WorkerThread> threads_;
  std::vector<bool> done_;  // per place: computed, waiting for its write

  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable finished_;
  bool closing_ = false;
  bool reading_ended_ = false;
  std::exception_ptr abandoned_;
  std::int64_t next_read_ = 1;     // next item to read
  std::int64_t next_compute_ = 1;  // next item to compute
  std::int64_t next_write_ = 1;    // next item to write
};

}  // namespace kavenor
