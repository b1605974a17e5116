// The table kavenor-names writes: a header line, then one line per isomer
// in input order. Fields are separated by one tab and hold no blank, so
// that tab-separated readers and blank-splitting ones (awk without options)
// see the same fields; the spiral's pentagon places are joined by commas.
#pragma once

#include <cstdint>
#include <string>

#include "names_core/isomer_name.h"

namespace kavenor::names {

// "isomer\tatoms\trank\tipr_rank\tgroup\torder\tspiral\n".
std::string nameTableHeader();

// Appends the line of isomer `number` (from 1): its atoms, its rank and
// IPR rank (`-` for 0), point group, group order and spiral (`-` without
// one), and a line end.
void appendNameLine(std::string& text, std::size_t number, const IsomerName& name,
                    std::uint32_t rank, std::uint32_t ipr_rank);

}  // namespace kavenor::names
