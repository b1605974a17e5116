/*
 * Compares each code in full with one representative per kind, not with every earlier code.
 */
#include "isomer_code/code_split.h"

namespace kavenor::exact {

std::vector<std::size_t> firstOfEqualCodes(std::span<const std::vector<std::uint32_t>> codes) {
  std::vector<std::size_t> firsts;  // the first of each kind met so far
  std::vector<std::size_t> result(codes.size());
  for (std::size_t k = 0; k < codes.size(); ++k) {
    result[k] = k;
    for (const std::size_t f : firsts) {
      if (codes[f] == codes[k]) {
        result[k] = f;
        break;
      }
    }
    // Still its own index, so no earlier kind matched: codes A, B, A give 0, 1, 0.
    if (result[k] == k) firsts.push_back(k);
  }
  return result;
}

}  // namespace kavenor::exact
