// The free-form read: values separated by blanks, commas or line ends.
#pragma once

#include <cstdint>
#include <span>
#include <variant>

#include "records/record_source.h"

namespace kavenor {

using FreeTarget = std::variant<std::int32_t*, double*>;

// Takes the next record of `source` and fills `targets` in order from its
// values, going on to following records while values are missing. A null
// value (two commas, r*) or a slash leaves targets unchanged; the rest of the
// last record used is dropped. With no targets exactly one record is taken.
// Values that are not numbers end the run with the syntax or the conversion
// stop; a missing record with the end-of-file stop.
void readFreeForm(RecordSource& source, std::span<const FreeTarget> targets);

template <class... T>
void readFreeForm(RecordSource& source, T&... targets) {
  const FreeTarget list[] = {FreeTarget(&targets)..., FreeTarget()};
  readFreeForm(source, std::span<const FreeTarget>(list, sizeof...(T)));
}

}  // namespace kavenor
