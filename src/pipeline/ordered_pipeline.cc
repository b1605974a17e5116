/*
 * Moves items through a ring under three counters kept in the order next_write_ <= next_compute_
 * <= next_read_: the main flow reads and writes, computing flows claim ranges by advancing
 * next_compute_, and done_ tells the main flow what it may write. The mutex guards the counters
 * and flags, while the stages run outside it. Only the main flow changes next_read_ and
 * next_write_, so it may look at them without the lock. Workers and takeItems() wait on
 * work_ready_, the main flow on finished_.
 */
#include "pipeline/ordered_pipeline.h"

#include <algorithm>
#include <array>
#include <new>

#include "runtime/available_cores.h"
#include "runtime/keyboard_interrupts.h"
#include "runtime/routine_stack.h"

namespace kavenor {
namespace {

// The most items a flow takes at once, whatever the stages ask.
constexpr std::size_t kMostBatch = 64;

// Never 0, since readAhead() divides by the batch, and never more than the fixed array in
// computeTaken() holds: 0 gives 1, 200 gives 64.
std::int64_t batchOf(const PipelineStages& stages) {
  return static_cast<std::int64_t>(std::clamp<std::size_t>(stages.batchSize(), 1, kMostBatch));
}

}  // namespace

OrderedPipeline::OrderedPipeline(PipelineStages& stages, std::int64_t items,
                                 std::size_t places, unsigned workers)
    : stages_(stages),
      items_(items),
      places_(std::max<std::size_t>(places, 1)),
      batch_(batchOf(stages)) {
  done_.assign(places_, false);
  if (!stages_.prepareFlow(0)) throw std::bad_alloc();
  unsigned flow = 1;
  while (flow <= workers && startWorker(flow)) ++flow;
  main_computes_ = threads_.size() >= availableCores();
}

// The ring holds one batch, so run() fills it, finds it full, computes it as flow 0 through
// computeUntaken() and writes it before reading on.
OrderedPipeline::OrderedPipeline(PipelineStages& stages, std::int64_t items)
    : stages_(stages),
      items_(items),
      places_(static_cast<std::size_t>(batchOf(stages))),
      batch_(batchOf(stages)),
      main_computes_(true) {
  done_.assign(places_, false);
  if (!stages_.prepareFlow(0)) throw std::bad_alloc();
}

OrderedPipeline::~OrderedPipeline() {
  // Closing comes before the joins: a worker asleep on work_ready_ would otherwise never return.
  close();
  for (WorkerThread& thread : threads_) thread.join();
}

std::size_t OrderedPipeline::placeOf(std::int64_t number) const {
  return static_cast<std::size_t>(number) % places_;
}

bool OrderedPipeline::startWorker(unsigned flow) {
  if (!stages_.prepareFlow(flow)) return false;
  threads_.emplace_back();
  if (threads_.back().start([this, flow] { work(flow); })) return true;
  // The failed entry goes, so that workers() counts started threads and the destructor joins no
  // others.
  threads_.pop_back();
  return false;
}

void OrderedPipeline::run() {
  std::exception_ptr stop;
  RoutineSnapshot stop_routines;
  while (next_write_ <= items_) {
    while (!stop && next_read_ <= items_ &&
           next_read_ - next_write_ < static_cast<std::int64_t>(places_)) {
      readAhead(stop);
      if (stop) stop_routines = RoutineStack::takeUnwound();
      writeFinished();
    }
    endReadingWhenDone(stop != nullptr);
    // Reading ahead may have written the last item already.
    if (next_write_ > items_) break;
    // After a stop the items read before it are still computed and written; the loop ends once
    // none is left.
    if (stop && next_write_ == next_read_) break;
    if (!(main_computes_ && computeUntaken())) waitForTurn();
    writeFinished();
    raiseWhenAbandoned();
  }
  close();
  if (stop) {
    RoutineStack::restoreUnwound(stop_routines);
    std::rethrow_exception(stop);
  }
}

void OrderedPipeline::endReadingWhenDone(bool stopped) {
  if (!stopped && next_read_ <= items_) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (reading_ended_) return;
    reading_ended_ = true;
  }
  // Workers waiting for a whole batch take what is left.
  work_ready_.notify_all();
}

void OrderedPipeline::raiseWhenAbandoned() {
  std::exception_ptr why;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A finished item that is next in line is written first; the reason is raised once the next
    // one is not done.
    if (!abandoned_ || (next_write_ < next_read_ && done_[placeOf(next_write_)])) return;
    why = abandoned_;
  }
  close();
  std::rethrow_exception(why);
}

void OrderedPipeline::readAhead(std::exception_ptr& stop) {
  // Up to a batch is read before the items are handed over, under one lock:
  // the workers take batches, and a lock and a wake per item would cost
  // the main flow more than reading does.
  const std::int64_t room = static_cast<std::int64_t>(places_) - (next_read_ - next_write_);
  // With a batch of 8, 10 places and 7 items in flight, room is 3 and at most 3 are read.
  const std::int64_t most = std::min({batch_, room, items_ - next_read_ + 1});
  std::int64_t read = 0;
  while (read < most) {
    try {
      stages_.read(next_read_ + read, placeOf(next_read_ + read));
    } catch (...) {
      stop = std::current_exception();
      break;
    }
    ++read;
  }
  // Items read before a stop in the same batch are still handed over below.
  if (read == 0) return;
  bool wake;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::int64_t k = 0; k < read; ++k) done_[placeOf(next_read_ + k)] = false;
    const std::int64_t before = next_read_ - next_compute_;
    next_read_ += read;
    // A worker is woken when a whole batch more is untaken, or when the
    // ring is full (workers then take what there is); a waiting worker
    // would otherwise wake only to find too few.
    const std::int64_t untaken = next_read_ - next_compute_;
    // With a batch of 4, going from 3 untaken to 5 wakes a worker (0 against 1), going from 1 to 3
    // does not.
    wake = untaken / batch_ != before / batch_ ||
           next_read_ - next_write_ >= static_cast<std::int64_t>(places_);
  }
  if (wake) work_ready_.notify_one();
}

void OrderedPipeline::waitForTurn() {
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait(lock, [this] {
    return next_write_ >= next_read_ || done_[placeOf(next_write_)] || abandoned_;
  });
}

void OrderedPipeline::writeFinished() {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (next_write_ >= next_read_ || !done_[placeOf(next_write_)]) return;
    }
    // Written without the lock so that workers go on; the place stays taken until next_write_
    // moves past it.
    stages_.write(next_write_, placeOf(next_write_));
    std::lock_guard<std::mutex> lock(mutex_);
    ++next_write_;
  }
}

bool OrderedPipeline::markDone(std::int64_t first, std::int64_t count) {
  // The lock also makes the results at the places visible to the main flow, and done_ packs its
  // flags into shared words, so even separate places need it.
  std::lock_guard<std::mutex> lock(mutex_);
  for (std::int64_t number = first; number < first + count; ++number) {
    done_[placeOf(number)] = true;
  }
  return next_write_ >= first && next_write_ < first + count;
}

bool OrderedPipeline::computeUntaken() {
  std::int64_t first;
  std::int64_t count;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // run() comes here with an item read but unwritten, so the flag belongs to that item; when it
    // is done, writing goes first.
    if (done_[placeOf(next_write_)] || next_compute_ >= next_read_) return false;
    first = next_compute_;
    count = std::min(batch_, next_read_ - next_compute_);
    next_compute_ += count;
  }
  computeTaken(first, count, 0);
  return true;
}

bool OrderedPipeline::computeTaken(std::int64_t first, std::int64_t count, unsigned flow) {
  // No memory is asked for here: a worker thread cannot report its lack.
  std::array<std::size_t, kMostBatch> places;
  for (std::int64_t k = 0; k < count; ++k) {
    places[static_cast<std::size_t>(k)] = placeOf(first + k);
  }
  stages_.compute(std::span<const std::size_t>(places.data(), static_cast<std::size_t>(count)),
                  flow);
  return markDone(first, count);
}

void OrderedPipeline::work(unsigned flow) {
  blockKeyboardInterrupts();
  for (;;) {
    std::int64_t first;
    std::int64_t count;
    bool more;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Fewer than a batch are taken on a full ring, since no more can be read until something is
      // written.
      work_ready_.wait(lock, [this] {
        const std::int64_t untaken = next_read_ - next_compute_;
        const bool full = next_read_ - next_write_ >= static_cast<std::int64_t>(places_);
        return closing_ || untaken >= batch_ || (untaken > 0 && (reading_ended_ || full));
      });
      if (closing_) return;
      first = next_compute_;
      count = std::min(batch_, next_read_ - next_compute_);
      next_compute_ += count;
      more = next_compute_ < next_read_;
    }
    // Another worker may take what is left.
    if (more) work_ready_.notify_one();
    // The main flow waits for its next item to write and no other.
    if (computeTaken(first, count, flow)) finished_.notify_one();
  }
}

OrderedPipeline::Taken OrderedPipeline::takeItems(std::size_t most,
                                                  std::chrono::microseconds patience) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto untaken = [this] { return next_compute_ < next_read_; };
  work_ready_.wait_for(lock, patience, [&] { return closing_ || reading_ended_ || untaken(); });
  Taken taken;
  taken.first = next_compute_;
  if (!closing_) {
    taken.count = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(most), next_read_ - next_compute_));
  }
  next_compute_ += static_cast<std::int64_t>(taken.count);
  // Judged after the taking: with reading ended, 5 untaken and `most` 8, the call returns 5 items
  // and closed together. A wait that runs out returns no items and is not closed.
  taken.closed = closing_ || (reading_ended_ && !untaken());
  return taken;
}

void OrderedPipeline::finishItem(std::int64_t number) {
  if (markDone(number, 1)) finished_.notify_one();
}

void OrderedPipeline::abandon(std::exception_ptr why) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The first reason given is the one raised.
    if (!abandoned_) abandoned_ = why;
  }
  finished_.notify_one();
}

void OrderedPipeline::close() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  work_ready_.notify_all();
}

}  // namespace kavenor
