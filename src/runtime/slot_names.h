// How a typed or fixed name becomes the file name that a slot holds.
#pragma once

#include <string>
#include <string_view>

namespace kavenor {

// Longest name a slot takes; a longer name is cut to this many characters.
inline constexpr std::size_t kSlotNameLength = 256;

// The name cut to 256 characters, without leading blanks and without
// trailing blanks and NUL characters; inner blanks and tabs stay.
std::string trimSlotName(std::string_view name);

// The trimmed name resolved against the current working folder (an absolute
// name unchanged); the trimmed name itself when no full path of at most 256
// characters can be formed.
std::string fullPathOf(const std::string& trimmed);

}  // namespace kavenor
