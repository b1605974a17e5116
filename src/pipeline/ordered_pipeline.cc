#include "pipeline/ordered_pipeline.h"

#include <algorithm>
#include <new>

#include "runtime/available_cores.h"
#include "runtime/keyboard_interrupts.h"
#include "runtime/routine_stack.h"

namespace kavenor {

OrderedPipeline::OrderedPipeline(PipelineStages& stages, std::int64_t items,
                                 std::size_t places, unsigned workers)
    : stages_(stages), items_(items), places_(std::max<std::size_t>(places, 1)) {
  done_.assign(places_, false);
  if (!stages_.prepareFlow(0)) throw std::bad_alloc();
  unsigned flow = 1;
  while (flow <= workers && startWorker(flow)) ++flow;
  main_computes_ = threads_.size() >= availableCores();
}

OrderedPipeline::OrderedPipeline(PipelineStages& stages, std::int64_t items)
    : stages_(stages), items_(items), places_(1), main_computes_(true) {
  done_.assign(places_, false);
  if (!stages_.prepareFlow(0)) throw std::bad_alloc();
}

OrderedPipeline::~OrderedPipeline() {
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
  std::lock_guard<std::mutex> lock(mutex_);
  reading_ended_ = true;
}

void OrderedPipeline::raiseWhenAbandoned() {
  std::exception_ptr why;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!abandoned_ || (next_write_ < next_read_ && done_[placeOf(next_write_)])) return;
    why = abandoned_;
  }
  close();
  std::rethrow_exception(why);
}

void OrderedPipeline::readAhead(std::exception_ptr& stop) {
  try {
    stages_.read(next_read_, placeOf(next_read_));
  } catch (...) {
    stop = std::current_exception();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_[placeOf(next_read_)] = false;
    ++next_read_;
  }
  work_ready_.notify_one();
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
    stages_.write(next_write_, placeOf(next_write_));
    std::lock_guard<std::mutex> lock(mutex_);
    ++next_write_;
  }
}

bool OrderedPipeline::markDone(std::int64_t number) {
  std::lock_guard<std::mutex> lock(mutex_);
  done_[placeOf(number)] = true;
  return number == next_write_;
}

bool OrderedPipeline::computeUntaken() {
  std::int64_t number;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (done_[placeOf(next_write_)] || next_compute_ >= next_read_) return false;
    number = next_compute_++;
  }
  computeOne(number, 0);
  markDone(number);
  return true;
}

void OrderedPipeline::computeOne(std::int64_t number, unsigned flow) {
  const std::size_t place = placeOf(number);
  stages_.compute({&place, 1}, flow);
}

void OrderedPipeline::work(unsigned flow) {
  blockKeyboardInterrupts();
  for (;;) {
    std::int64_t number;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      work_ready_.wait(lock, [this] { return closing_ || next_compute_ < next_read_; });
      if (closing_) return;
      number = next_compute_++;
    }
    computeOne(number, flow);
    // The main flow waits for its next item to write and no other.
    if (markDone(number)) finished_.notify_one();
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
  taken.closed = closing_ || (reading_ended_ && !untaken());
  return taken;
}

void OrderedPipeline::finishItem(std::int64_t number) {
  if (markDone(number)) finished_.notify_one();
}

void OrderedPipeline::abandon(std::exception_ptr why) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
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
