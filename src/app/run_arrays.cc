/*
 * Sizes the matrix and spectrum by atoms, the two tables and links by isomers.
 */
#include "app/run_arrays.h"

namespace kavenor {

RunArrays::RunArrays(std::int32_t atoms, std::int32_t isomers)
    : atoms(atoms),
      matrix(atoms),
      spectrum(extentOf(atoms)),
      current(extentOf(isomers)),
      other(extentOf(isomers)),
      link(extentOf(isomers)) {}

}  // namespace kavenor
