/*
 * Sizes batches by a cubic cost model and turns them into words and back. batchIsomers() and
 * modelledBatchSeconds() share perWorker(), so the predicted time belongs to the size chosen.
 * encodeBatch() and decodeBatch() must keep the same layout word for word; the decoder checks
 * lengths and indices as it advances.
 */
#include "cluster/wire.h"

#include <algorithm>
#include <cmath>

namespace kavenor::wire {
namespace {

// One isomer of 80 atoms takes about 1.4 ms of one core here; the solver's
// cost grows with the cube of the atom count.
constexpr double kSecondsAt80 = 1.4e-3;
constexpr double kBatchSeconds = 10e-3;
constexpr std::size_t kFewestPerWorker = 2;
constexpr std::size_t kMostPerWorker = 256;

double isomerSeconds(std::int32_t atoms) {
  const double scale = std::max<double>(atoms, 1) / 80.0;
  return kSecondsAt80 * scale * scale * scale;
}

// At 80 atoms 10 ms / 1.4 ms = 7.14 rounds to 7 isomers. At 160 atoms one isomer takes 11.2 ms, so
// the floor of 2 applies; at 20 atoms about 457 would fit and the ceiling cuts them to 256.
std::size_t perWorker(std::int32_t atoms) {
  return static_cast<std::size_t>(std::lround(
      std::clamp(kBatchSeconds / isomerSeconds(atoms), static_cast<double>(kFewestPerWorker),
                 static_cast<double>(kMostPerWorker))));
}

}  // namespace

std::size_t batchIsomers(int workers, std::int32_t atoms) {
  return perWorker(atoms) * static_cast<std::size_t>(std::max(workers, 1));
}

double modelledBatchSeconds(std::int32_t atoms) {
  return static_cast<double>(perWorker(atoms)) * isomerSeconds(atoms);
}

void encodeBatch(std::span<const ClaimedIsomer> isomers, std::vector<std::uint32_t>& words) {
  words.clear();
  words.push_back(static_cast<std::uint32_t>(isomers.size()));
  for (const ClaimedIsomer& isomer : isomers) {
    const auto number = static_cast<std::uint64_t>(isomer.number);
    words.push_back(static_cast<std::uint32_t>(number));
    words.push_back(static_cast<std::uint32_t>(number >> 32));
    words.push_back(static_cast<std::uint32_t>(isomer.ones.size()));
    words.insert(words.end(), isomer.ones.begin(), isomer.ones.end());
  }
}

bool decodeBatch(std::span<const std::uint32_t> words, std::uint64_t entries,
                 std::vector<ClaimedIsomer>& isomers) {
  isomers.clear();
  if (words.empty()) return false;
  std::size_t at = 1;
  for (std::uint32_t i = 0; i < words[0]; ++i) {
    // `at` never passes words.size(), so this unsigned difference cannot wrap, whatever counts the
    // message holds.
    if (words.size() - at < 3) return false;
    const std::uint64_t number = words[at] | (static_cast<std::uint64_t>(words[at + 1]) << 32);
    const std::size_t count = words[at + 2];
    at += 3;
    if (words.size() - at < count) return false;
    std::span<const std::uint32_t> ones = words.subspan(at, count);
    if (std::any_of(ones.begin(), ones.end(), [entries](std::uint32_t e) { return e >= entries; })) {
      return false;
    }
    isomers.push_back({static_cast<std::int64_t>(number), ones});
    at += count;
  }
  // Words left over after the announced isomers make the batch invalid too.
  return at == words.size();
}

}  // namespace kavenor::wire
