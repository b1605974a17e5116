/*
 * Folds the code two words at a time into two 64-bit lanes with different multipliers and
 * rotations, then crosses the lanes so that both halves of the digest depend on both.
 */
#include "isomer_code/code_digest.h"

namespace kavenor::exact {

namespace {

// The finaliser of SplitMix64: every input bit reaches every output bit.
constexpr std::uint64_t mix(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  return x;
}

// `bits` must lie in 1 to 63: 0 would shift by 64, which is undefined.
constexpr std::uint64_t rotate(std::uint64_t x, int bits) { return (x << bits) | (x >> (64 - bits)); }

}  // namespace

CodeDigest digestOf(std::span<const std::uint32_t> code) {
  // The length enters both seeds because an odd last word is folded like a pair led by 0: {7} and
  // {0, 7} would otherwise agree.
  std::uint64_t a = 0x243F6A8885A308D3ull ^ code.size();
  std::uint64_t b = 0x13198A2E03707344ull + code.size() * 0x9E3779B97F4A7C15ull;
  std::size_t k = 0;
  for (; k + 2 <= code.size(); k += 2) {
    const std::uint64_t word = (static_cast<std::uint64_t>(code[k]) << 32) | code[k + 1];
    a = rotate((a ^ word) * 0x9E3779B97F4A7C15ull, 29);
    b = rotate(b + word * 0xC2B2AE3D27D4EB4Full, 31) * 0x165667B19E3779F9ull;
  }
  if (k < code.size()) {
    a = rotate((a ^ code[k]) * 0x9E3779B97F4A7C15ull, 29);
    b = rotate(b + code[k] * 0xC2B2AE3D27D4EB4Full, 31) * 0x165667B19E3779F9ull;
  }
  return {mix(a ^ rotate(b, 17)), mix(b + mix(a))};
}

}  // namespace kavenor::exact
