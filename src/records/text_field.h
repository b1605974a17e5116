// Fixed-width text fields: the typed file names and their comparison.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "records/record_source.h"

namespace kavenor {

// Takes the next record (one CR before its LF dropped) into a field of
// `width` bytes: its first `width` bytes, blank-padded when it is shorter.
std::string readTextField(RecordSource& source, std::size_t width);

// Equal when the common length matches byte for byte and the rest of the
// longer text is blanks.
bool textEquals(std::string_view a, std::string_view b);

}  // namespace kavenor
