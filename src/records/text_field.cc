/*
 * Cuts or pads a record to a fixed width and compares such fields without regard to the padding.
 */
#include "records/text_field.h"

#include <algorithm>

namespace kavenor {

std::string readTextField(RecordSource& source, std::size_t width) {
  std::string_view record = source.takeRecord(Framing::kFixedLayout);
  std::string field(record.substr(0, std::min(width, record.size())));
  field.resize(width, ' ');
  return field;
}

bool textEquals(std::string_view a, std::string_view b) {
  std::size_t common = std::min(a.size(), b.size());
  if (a.substr(0, common) != b.substr(0, common)) return false;
  // Only blanks may remain: "ab" equals "ab  " but not "abc", and an empty text equals all blanks.
  std::string_view rest = a.size() > b.size() ? a.substr(common) : b.substr(common);
  return std::all_of(rest.begin(), rest.end(), [](char c) { return c == ' '; });
}

}  // namespace kavenor
