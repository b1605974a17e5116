/*
 * Cuts chosen isomers out of a data file by line position, which relies on one header line and
 * blocks of equal length.
 */
#include "support/graph_files.h"

#include "support/temp_folder.h"
#include "support/text_lines.h"

namespace kavenor::testing {

std::string graphFileOf(const std::string& name, int atoms, const std::vector<int>& isomers) {
  const std::vector<std::string> lines = linesOf(dataText(name));
  std::string file = lines.at(0) + "\n";
  for (int isomer : isomers) {
    // With 20 atoms, isomer 2 starts at index 22, after the header (0), isomer 1 (1 to 20) and its
    // closing line (21).
    const std::size_t first = static_cast<std::size_t>(isomer - 1) * (atoms + 1) + 1;
    for (std::size_t k = first; k < first + static_cast<std::size_t>(atoms); ++k) {
      file += lines.at(k) + "\n";
    }
    file += "0\n";
  }
  return file;
}

}  // namespace kavenor::testing
