#include "exact/worker_plan.h"

#include <algorithm>

namespace kavenor::exact {

namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
constexpr std::uint64_t kPerWorker = 8 * kMiB;       // stack, share window, scratch, chunks held
constexpr std::uint64_t kLeastChunk = kMiB / 4;

}  // namespace

WorkerPlan planWorkers(unsigned cores, std::optional<std::uint64_t> left) {
  WorkerPlan plan;
  plan.workers = std::max(1u, cores);
  if (!left) return plan;
  const std::uint64_t buffers = *left / 2;
  // The chunks read ahead of a graph file read from the start: about four.
  const std::uint64_t chunk = std::clamp<std::uint64_t>(buffers / 16, kLeastChunk,
                                                        plan.reading.chunk_bytes);
  plan.reading.chunk_bytes = static_cast<std::size_t>(chunk);
  const std::uint64_t for_workers = buffers > 4 * chunk ? buffers - 4 * chunk : 0;
  plan.workers = static_cast<unsigned>(
      std::clamp<std::uint64_t>(for_workers / kPerWorker, 1, plan.workers));
  // A chunk of planar code, a few per worker.
  plan.reading.planar_chunk_bytes = static_cast<std::size_t>(std::clamp<std::uint64_t>(
      for_workers / (16 * plan.workers), 4096, plan.reading.planar_chunk_bytes));
  return plan;
}

}  // namespace kavenor::exact
