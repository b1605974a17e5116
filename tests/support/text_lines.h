// Texts as lines and lines as texts, for the tests' inputs: answers of a
// dialogue, graph files spoilt line by line.
#pragma once

#include <string>
#include <vector>

namespace kavenor::testing {

// The lines of `text` without their LF; a last line without an LF counts.
std::vector<std::string> linesOf(const std::string& text);

// `lines` with an LF after every line: the answers of a dialogue, or a file
// put together line by line.
std::string answers(const std::vector<std::string>& lines);

}  // namespace kavenor::testing
