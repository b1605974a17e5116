// Arrays sized once from a typed count, with the size check of the run.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "records/run_stop.h"

namespace kavenor {

// Largest byte size of one array.
inline constexpr std::uint64_t kMaxArrayBytes = 0xFFFFFFFFull;

// The extent of a typed count: the count, or 0 for a count below 1.
inline std::uint64_t extentOf(std::int64_t count) {
  return count < 1 ? 0 : static_cast<std::uint64_t>(count);
}

// `elements` values of T, all bits zero. Ends the run with the
// size-overflow stop when the byte size exceeds the unsigned 32-bit range
// (checked before any memory is asked for), and with the out-of-memory stop
// when the memory cannot be had.
template <class T>
class CheckedArray {
 public:
  CheckedArray() = default;
  explicit CheckedArray(std::uint64_t elements) : size_(elements) {
    std::uint64_t bytes = elements * sizeof(T);
    if (elements != 0 && bytes / sizeof(T) != elements) {
      stopRun(StopCode::kSizeOverflow);
    }
    if (bytes > kMaxArrayBytes) stopRun(StopCode::kSizeOverflow);
    void* memory = std::calloc(bytes == 0 ? 1 : bytes, 1);
    if (memory == nullptr) stopRun(StopCode::kOutOfMemory);
    data_.reset(static_cast<T*>(memory));
  }

  T* data() { return data_.get(); }
  const T* data() const { return data_.get(); }
  std::uint64_t size() const { return size_; }
  std::span<T> span() { return {data_.get(), static_cast<std::size_t>(size_)}; }
  std::span<const T> span() const { return {data_.get(), static_cast<std::size_t>(size_)}; }
  T& operator[](std::uint64_t i) { return data_.get()[i]; }
  const T& operator[](std::uint64_t i) const { return data_.get()[i]; }

 private:
  struct Free {
    void operator()(T* p) const { std::free(p); }
  };
  std::unique_ptr<T, Free> data_;
  std::uint64_t size_ = 0;
};

}  // namespace kavenor
