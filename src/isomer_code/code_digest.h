// A fixed-size digest of a canonical code, kept per isomer instead of the code.
#pragma once

#include <compare>
#include <cstdint>
#include <span>

namespace kavenor::exact {

// 128 bits. Equal codes give equal digests; different codes almost always
// give different ones, but a match is a candidate only: the codes
// themselves decide.
struct CodeDigest {
  std::uint64_t high = 0;
  std::uint64_t low = 0;

  auto operator<=>(const CodeDigest&) const = default;
};

CodeDigest digestOf(std::span<const std::uint32_t> code);

}  // namespace kavenor::exact
