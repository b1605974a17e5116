// libFuzzer entry: checkExactCode of exact_code_check.h on every input; a
// failed check aborts, so that libFuzzer keeps the input as a finding.
#include <cstddef>
#include <cstdint>

#include "fuzz/exact_code_check.h"
#include "fuzz/fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kavenor::fuzz::requireClean(kavenor::fuzz::checkExactCode(kavenor::fuzz::bytesOf(data, size)));
  return 0;
}
