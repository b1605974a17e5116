// Whether a relation file is whole: exactly one record per isomer of the
// current input, in order, each with its line end, as kavenor writes it.
// Pure.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavenor::relation {

// What `text` (a relation file) lacks to be whole for `isomers` isomers of
// the current input and `partners` of the other, or "" when it is whole.
// Lines are read by readRelationRecord (relation_records.h); each ends with
// LF (a CR before it allowed), blank lines are passed over, an
// already-linked warning stands before the pair record it is about. The
// first line of another kind, a number outside the inputs, a warning
// without its record or a last line cut short is named with its line
// number; otherwise every isomer missing, duplicated or out of order is
// counted, the first of each kind named. `current` names the current input
// in the text.
std::string relationLayoutFault(std::string_view text, std::size_t isomers, std::size_t partners,
                                const std::string& current);

}  // namespace kavenor::relation
