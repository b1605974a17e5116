// A scratch file of a companion command in the folder of temporary files:
// a copy of standard input, the data handed to a helper script.
#pragma once

#include <string>

namespace kavenor {

// A new file without a name in runtime's temporaryFolder(), open for
// reading and writing, gone with its last descriptor. Throws
// CommandError::temporaryFile naming `purpose`, the folder and whether
// TMPDIR chose it, when it cannot be made.
int openScratchFile(const std::string& purpose);

}  // namespace kavenor
