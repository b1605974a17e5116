/*
 * Tallies graphs per vertex count in an ordered map, which gives text() its ascending order
 * without a sort.
 */
#include "w0d/graph_counts.h"

namespace kavenor {

std::uint64_t GraphCounts::total() const {
  std::uint64_t total = 0;
  for (const auto& [vertices, count] : counts_) total += count;
  return total;
}

std::string GraphCounts::text() const {
  if (counts_.empty()) return "0 graphs\n";
  std::string text;
  for (const auto& [vertices, count] : counts_) {
    // Each plural has its own test: count 2 at 1 vertex gives "2 graphs of 1 vertex".
    text += std::to_string(count) + (count == 1 ? " graph of " : " graphs of ") +
            std::to_string(vertices) + (vertices == 1 ? " vertex\n" : " vertices\n");
  }
  return text;
}

}  // namespace kavenor
