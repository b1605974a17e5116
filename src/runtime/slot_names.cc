/*
 * Trims a name to the form a slot holds and puts the working folder in front of a relative one.
 */
#include "runtime/slot_names.h"

#include <unistd.h>

#include <climits>

namespace kavenor {

std::string trimSlotName(std::string_view name) {
  name = name.substr(0, kSlotNameLength);
  std::size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  name.remove_prefix(first);
  // The explicit length 2 keeps the NUL in the set. If only NULs remain, the result is npos, and
  // npos + 1 wraps to 0: an empty name.
  std::size_t last = name.find_last_not_of(std::string_view(" \0", 2));
  return std::string(name.substr(0, last + 1));
}

std::string fullPathOf(const std::string& trimmed) {
  if (!trimmed.empty() && trimmed[0] == '/') return trimmed;
  char folder[PATH_MAX];
  if (::getcwd(folder, sizeof folder) == nullptr) return trimmed;
  std::string full(folder);
  // The root folder already ends in '/'.
  if (full.empty() || full.back() != '/') full.push_back('/');
  full.append(trimmed);
  if (full.size() > kSlotNameLength) return trimmed;
  return full;
}

}  // namespace kavenor
