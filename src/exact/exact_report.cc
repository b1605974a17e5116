/*
 * Builds the report as plain strings and prints nothing; the caller sends each line to standard
 * error. The isomer totals arrive as InputCounts, not as the digests, because the caller frees the
 * entries before pairing. So countsOf has to run before that, while the entries are still there.
 */
#include "exact/exact_report.h"

namespace kavenor::exact {

namespace {

// Only a count of exactly 1 takes the singular, so zero gives "0 isomers".
std::string countOf(std::uint64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string inputLine(const std::string& name, const InputCounts& digests) {
  std::string line = name + ": " + countOf(digests.isomers, "isomer", "isomers");
  if (digests.embedded_by_library > 0) {
    line += " (" + std::to_string(digests.embedded_by_library) +
            " with a neighbour order that is not a plane embedding, embedded by the library)";
  }
  return line;
}

// Adds nothing when there are no groups. With 23 groups the heading says 23, twenty lines such as
// "  4 = 9 = 17" follow, then "  and 3 more".
void groupLines(const std::string& name, const std::vector<IsomorphicGroup>& groups,
                std::vector<std::string>& lines) {
  if (groups.empty()) return;
  lines.push_back("isomorphic to each other in " + name + ": " +
                  countOf(groups.size(), "group", "groups"));
  for (std::size_t g = 0; g < groups.size() && g < kGroupsShown; ++g) {
    std::string line = "  ";
    for (std::size_t k = 0; k < groups[g].size(); ++k) {
      line += (k ? " = " : "") + std::to_string(groups[g][k]);
    }
    lines.push_back(line);
  }
  if (groups.size() > kGroupsShown) {
    lines.push_back("  and " + std::to_string(groups.size() - kGroupsShown) + " more");
  }
}

}  // namespace

InputCounts countsOf(const FileDigests& digests) {
  return {digests.isomers.size(), digests.embedded_by_library};
}

std::vector<std::string> pairingReport(const std::string& current_name, const InputCounts& current,
                                       const std::string& other_name, const InputCounts& other,
                                       const ExactPairing& pairing, const std::string& relation) {
  std::vector<std::string> lines{inputLine(current_name, current), inputLine(other_name, other)};
  // Derived here for the current input: 10 isomers with 8 paired leave 2. The other input's figure
  // comes ready from the pairing.
  const auto unpaired = static_cast<std::int64_t>(current.isomers) - pairing.paired;
  lines.push_back("paired: " + std::to_string(pairing.paired) + " of " +
                  std::to_string(current.isomers));
  lines.push_back("without partner: " + std::to_string(unpaired) + " in " + current_name + ", " +
                  std::to_string(pairing.other_unclaimed) + " in " + other_name);
  groupLines(current_name, pairing.current_groups, lines);
  groupLines(other_name, pairing.other_groups, lines);
  // The same oneToOne() sets the exit status of a run without --check, so wording and status
  // agree.
  lines.push_back(std::string(pairing.oneToOne() ? "one to one" : "not one to one") +
                  "; relation file: " + relation);
  return lines;
}

// Isomers whose digest is unique are not counted. A digest group of three that holds two codes
// adds 3 to the first number and 1 to the second.
std::string confirmationLine(const ExactClasses& classes) {
  return "digest matches confirmed by the full codes: " +
         countOf(classes.confirmed, "isomer", "isomers") + ", " +
         countOf(classes.digest_collisions, "digest collision", "digest collisions") + " found";
}

// Only the wrong links decide the exit status of a check; resolved and missed are for information.
// The verb is part of the counted words, so that it agrees too: "has" for 1, "have" otherwise.
std::string checkSummary(const std::string& name, const RelationCheck& check) {
  return name + ": " + countOf(check.links, "link", "links") + " checked, " +
         std::to_string(check.wrong) + " wrong; " +
         countOf(check.resolved, "already-linked pair", "already-linked pairs") + " resolved; " +
         countOf(check.missed, "isomer without partner there has", "isomers without partner there have") +
         " an exact partner";
}

}  // namespace kavenor::exact
