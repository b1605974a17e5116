/*
 * Checks the three neighbours of one graph record and, at the first one out of range, raises a
 * stop whose message is built from the value, the limit and the isomer.
 */
#include "spectra/neighbour_range.h"

#include <string>

#include "records/run_stop.h"

namespace kavenor {
namespace {

[[noreturn]] void stopForNeighbour(std::int32_t value, std::int32_t atoms,
                                   std::int32_t isomer,
                                   const RecordSource& graph) {
  stopRunWithMessage(StopCode::kBadNeighbour,
                     "neighbour number " + std::to_string(value) +
                         " outside 1 to " + std::to_string(atoms) +
                         " in isomer " + std::to_string(isomer),
                     graph.unit(), graph.name());
}

}  // namespace

void requireNeighboursInRange(const std::int32_t (&buffer)[4], std::int32_t atoms,
                              std::int32_t isomer, const RecordSource& graph) {
  for (int item = 1; item <= 3; ++item) {
    std::int32_t neighbour = buffer[item];
    // Both ends are allowed: with 60 atoms, 1 and 60 pass while 0 and 61 stop the run.
    if (neighbour < 1 || neighbour > atoms) {
      stopForNeighbour(neighbour, atoms, isomer, graph);
    }
  }
}

}  // namespace kavenor
