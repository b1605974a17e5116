// Which isomers of two inputs are isomorphic: classes of equal canonical
// codes, found by digest and confirmed by the codes themselves.
#pragma once

#include <cstdint>
#include <vector>

#include "exact/input_file.h"
#include "exact/isomer_digests.h"
#include "exact/worker_pool.h"

namespace kavenor::exact {

// The class of every isomer of both inputs (isomer k at k - 1): two
// isomers, of the same input or not, have the same class exactly when
// their canonical codes are equal.
struct ExactClasses {
  std::vector<std::uint32_t> current;
  std::vector<std::uint32_t> other;
  std::uint64_t confirmed = 0;          // isomers whose code was recomputed and compared
  std::uint64_t digest_collisions = 0;  // digest groups that held different codes
};

// Groups the isomers by digest; in every group of two or more, recomputes
// each member's code from its block (on the workers of `pool`) and splits the
// group by code, so that a digest collision never joins different isomers.
ExactClasses classifyIsomers(const InputFile& current_input, const FileDigests& current,
                             const InputFile& other_input, const FileDigests& other,
                             WorkerPool& pool);

}  // namespace kavenor::exact
