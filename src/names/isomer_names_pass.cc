/*
 * Names every isomer of an input in two passes: the first takes digests of the whole input, the
 * second rereads each isomer, names it and checks it against its digest. Workers share a slice
 * counter and the record of the first fault, and each writes only the name entries of its own
 * slices. A fault does not stop the isomers before it, so the refusal finally thrown is for the
 * lowest faulty number, however the workers were scheduled.
 */
#include "names/isomer_names_pass.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>
#include <string>

#include "exact/block_rereader.h"
#include "exact/isomer_digests.h"
#include "isomer_code/code_digest.h"

namespace kavenor::names {

namespace {

constexpr std::size_t kSliceIsomers = 256;

// The first fault met, by isomer number, over all workers.
class FirstFault {
 public:
  // `whole`: the text is a whole refusal, which names the input and isomer.
  void note(std::size_t number, std::string text, bool whole) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (number < number_) {
      number_ = number;
      text_ = std::move(text);
      whole_ = whole;
    }
    // Stores the minimum kept under the lock, so the bound only ever falls. Relaxed order is
    // enough: a worker that sees an old bound merely names isomers in vain, and the comparison
    // above still decides.
    before_.store(number_, std::memory_order_relaxed);
  }
  // True when isomer `number` comes after a fault already met.
  bool after(std::size_t number) const { return number > before_.load(std::memory_order_relaxed); }
  // Throws the refusal for the first fault met, if any.
  void refuse(const exact::InputFile& input) const {
    // Reads the fields without the lock, so it must run only once the workers have finished.
    if (number_ == kNone) return;
    if (whole_) throw exact::InputRefusal(text_);
    throw input.isomerRefusal(number_, text_);
  }

 private:
  // The largest possible number: any real isomer number replaces it, and none comes after it.
  static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  std::mutex mutex_;
  std::size_t number_ = kNone;
  std::string text_;
  bool whole_ = false;
  std::atomic<std::size_t> before_{kNone};
};

// The scratch of one worker.
struct Worker {
  exact::IsomerScratch scratch;
  IsomerNamer namer;
  exact::BlockRereader rereader;
  std::vector<std::int32_t> neighbours;
  std::string fault;
};

// Names isomer `number`; false with the fault in worker.fault.
bool nameOne(const exact::InputFile& input, const exact::FileDigests& digests, std::size_t number,
             Worker& worker, IsomerName& name) {
  exact::rereadIsomer(input, digests, number, worker.scratch, worker.rereader, worker.neighbours);
  exact::traceFaces(worker.scratch.graph, worker.scratch.faces);
  if (!worker.namer.name(worker.scratch.graph, worker.scratch.faces, worker.scratch.coder, name,
                         worker.fault)) {
    return false;
  }
  // The code from this reading must give the digest of the first pass; otherwise the name would
  // belong to different content.
  if (exact::digestOf(worker.namer.code()).high != digests.isomers[number - 1].digest) {
    throw exact::changedWhileRead(input, number);
  }
  return true;
}

}  // namespace

NamedInput nameInput(exact::InputFile& input, WorkerPool& pool, const exact::ReadingPlan& plan) {
  NamedInput named;
  named.digests = exact::digestInput(input, pool, plan);
  const std::size_t count = named.digests.isomers.size();
  if (count == 0) throw exact::InputRefusal(input.shownName() + ": holds no isomers");
  named.names.resize(count);
  // Rounds up so that a partial slice counts: 600 isomers make 3 slices, the last holding k = 512
  // to 599.
  const std::size_t slices = (count + kSliceIsomers - 1) / kSliceIsomers;
  std::atomic<std::size_t> next{0};
  FirstFault first;
  pool.run([&](unsigned) {
    Worker worker;
    for (std::size_t slice; (slice = next++) < slices;) {
      const std::size_t end = std::min(count, (slice + 1) * kSliceIsomers);
      // Isomer numbers are k + 1. Once a fault lies before this one, the rest of the slice is
      // skipped.
      for (std::size_t k = slice * kSliceIsomers; k < end && !first.after(k + 1); ++k) {
        try {
          if (!nameOne(input, named.digests, k + 1, worker, named.names[k])) {
            // This text lacks the isomer number, which refuse() supplies; a caught refusal is
            // passed on as it stands.
            first.note(k + 1, worker.fault, false);
          }
        } catch (const exact::InputRefusal& refusal) {
          first.note(k + 1, refusal.what(), true);
        }
      }
    }
  });
  first.refuse(input);
  return named;
}

}  // namespace kavenor::names
