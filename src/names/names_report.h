// The report of kavenor-names on standard error, one line each, without the
// program's tag: the isomers read and, per atom count, whether they make a
// complete set (so that the ranks are Atlas numbers).
#pragma once

#include <string>
#include <vector>

#include "names/isomer_names_pass.h"
#include "names_core/ranking.h"

namespace kavenor::names {

std::vector<std::string> namesReport(const std::string& input_name, const NamedInput& named,
                                     const Ranking& ranking, bool ipr_only,
                                     const std::string& output_name);

}  // namespace kavenor::names
