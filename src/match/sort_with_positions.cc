#include "match/sort_with_positions.h"

#include <utility>

namespace kavenor {
namespace {

// Ranges this short are sorted by insertion.
constexpr std::size_t kInsertionLength = 24;

class ParallelSort {
 public:
  ParallelSort(std::span<double> values, std::span<std::int32_t> positions)
      : v_(values), p_(positions) {}

  // Sorts [begin, end): three-way partitions around a pseudo-random pivot,
  // then the smaller side by recursion and the larger by the loop, so that
  // the stack stays O(log n) deep.
  void sort(std::size_t begin, std::size_t end) {
    while (end - begin > kInsertionLength) {
      const double pivot = v_[begin + next() % (end - begin)];
      // [begin, lt) < pivot, [lt, i) == pivot, [gt, end) > pivot.
      std::size_t lt = begin, i = begin, gt = end;
      while (i < gt) {
        if (v_[i] < pivot) {
          swap(lt++, i++);
        } else if (pivot < v_[i]) {
          swap(i, --gt);
        } else {
          ++i;
        }
      }
      if (lt - begin < end - gt) {
        sort(begin, lt);
        begin = gt;
      } else {
        sort(gt, end);
        end = lt;
      }
    }
    insertionSort(begin, end);
  }

 private:
  void swap(std::size_t a, std::size_t b) {
    std::swap(v_[a], v_[b]);
    std::swap(p_[a], p_[b]);
  }

  void insertionSort(std::size_t begin, std::size_t end) {
    for (std::size_t i = begin + 1; i < end; ++i) {
      const double value = v_[i];
      const std::int32_t position = p_[i];
      std::size_t k = i;
      for (; k > begin && value < v_[k - 1]; --k) {
        v_[k] = v_[k - 1];
        p_[k] = p_[k - 1];
      }
      v_[k] = value;
      p_[k] = position;
    }
  }

  // A fixed pseudo-random sequence (xorshift64): the same work every run.
  std::uint64_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }

  std::span<double> v_;
  std::span<std::int32_t> p_;
  std::uint64_t state_ = 0x9E3779B97F4A7C15u;
};

}  // namespace

void sortWithPositions(std::span<double> values, std::span<std::int32_t> positions) {
  if (values.size() < 2) return;
  ParallelSort(values, positions).sort(0, values.size());
}

}  // namespace kavenor
