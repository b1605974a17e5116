// The one way kavenor-w0d writes to standard error: lines that start with
// "kavenor-w0d: ".
#pragma once

#include <string>

namespace kavenor {

// Writes "kavenor-w0d: " + `line` + LF to standard error in one write.
void reportLine(const std::string& line);

}  // namespace kavenor
