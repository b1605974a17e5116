// The adjacency matrix of one isomer, as the eigensolver takes it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "runtime/checked_array.h"

namespace kavenor {

// atom count by atom count reals stored column by column with leading
// dimension atom count; entry (k, m) counts from 1.
class AdjacencyMatrix {
 public:
  AdjacencyMatrix() = default;
  // Sized for `atoms` (an empty matrix below 1), with the run's size check.
  explicit AdjacencyMatrix(std::int32_t atoms)
      : order_(atoms < 1 ? 0 : atoms),
        entries_(extentOf(atoms) * extentOf(atoms)) {}

  std::int32_t order() const { return order_; }
  double* data() { return entries_.data(); }
  const double* data() const { return entries_.data(); }

  double& at(std::int32_t k, std::int32_t m) { return entries_[index(k, m)]; }
  double at(std::int32_t k, std::int32_t m) const {
    return entries_[index(k, m)];
  }
  void clear();

 private:
  std::uint64_t index(std::int32_t k, std::int32_t m) const {
    return static_cast<std::uint64_t>(m - 1) * static_cast<std::uint64_t>(order_) +
           static_cast<std::uint64_t>(k - 1);
  }

  std::int32_t order_ = 0;
  CheckedArray<double> entries_;
};

// Makes `matrix` all 0.0 but for 1.0 at the storage indices `ones`.
void fillFromOnes(AdjacencyMatrix& matrix, std::span<const std::uint32_t> ones);

}  // namespace kavenor
