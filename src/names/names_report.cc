/*
 * Turns the counts of a Ranking into sentences: a line for the input, one for each entry of
 * ranking.sets in its order, and one saying where the table went. Nothing is printed here; the
 * caller gets the lines.
 */
#include "names/names_report.h"

namespace kavenor::names {

namespace {

// Only a count of 1 takes the singular, so 0 gives "0 isomers".
std::string countOf(std::uint64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Whether the set is complete, and what its ranks therefore are.
std::string completeness(const AtomCountSet& set, bool ipr_only) {
  // The published count must be of the same kind as the ranks spoken of: IPR isomers under
  // `ipr_only`, all isomers otherwise.
  const std::optional<std::uint64_t>& published = ipr_only ? set.published_ipr : set.published;
  const std::string what = ipr_only ? "IPR " : "";
  std::string text;
  if (set.complete) {
    text = "the complete " + what + "set: the " + what + "ranks are its Atlas ";
    text += ipr_only ? "IPR numbers" : "numbers";
    return text;
  }
  // A missing count is told apart first, since the other branch dereferences it.
  if (!published) {
    text = "not known to be complete (no published count here)";
  } else {
    text = "not the complete " + what + "set (";
    text += std::to_string(*published);
    text += " published)";
  }
  text += ": the " + what + "ranks are ranks within this input";
  return text;
}

std::string setLine(const AtomCountSet& set, bool ipr_only) {
  std::string line = "C";
  line += std::to_string(set.atoms);
  line += ": " + countOf(set.isomers, "isomer", "isomers") + ", ";
  line += std::to_string(set.ipr_isomers);
  line += " with isolated pentagons; " + completeness(set, ipr_only);
  // With 5 isomers of which 3 are distinct, the line says "2 isomers repeat". The test also keeps
  // the difference from falling below zero.
  if (set.distinct < set.isomers) {
    line += "; " + countOf(set.isomers - set.distinct, "isomer repeats", "isomers repeat") +
            " an earlier one (same spiral, same rank)";
  }
  if (set.without_spiral > 0) {
    line += "; " + countOf(set.without_spiral, "isomer has", "isomers have") +
            " no face spiral (no rank)";
  }
  // Said under `ipr_only` alone, where such isomers do not belong in the input.
  if (ipr_only && set.ipr_isomers < set.isomers) {
    line += "; " + countOf(set.isomers - set.ipr_isomers, "isomer is", "isomers are") +
            " not IPR (no rank)";
  }
  return line;
}

}  // namespace

std::vector<std::string> namesReport(const std::string& input_name, const NamedInput& named,
                                     const Ranking& ranking, bool ipr_only,
                                     const std::string& output_name) {
  std::vector<std::string> lines;
  std::string first = input_name + ": " + countOf(named.names.size(), "isomer", "isomers");
  if (named.digests.embedded_by_library > 0) {
    first += " (" + std::to_string(named.digests.embedded_by_library) +
             " with a neighbour order that is not a plane embedding, embedded by the library)";
  }
  lines.push_back(first);
  for (const AtomCountSet& set : ranking.sets) lines.push_back(setLine(set, ipr_only));
  lines.push_back("names written to " + output_name);
  return lines;
}

}  // namespace kavenor::names
