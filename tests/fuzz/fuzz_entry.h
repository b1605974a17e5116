// What the libFuzzer entries share: the input as text, and the end of a
// failed check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace kavenor::fuzz {

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Aborts with the description of a failed check; returns when it is empty.
inline void requireClean(const std::string& problem) {
  if (problem.empty()) return;
  std::fputs(problem.c_str(), stderr);
  std::abort();
}

}  // namespace kavenor::fuzz
