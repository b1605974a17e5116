/*
 * Formats measured margins as the report's text, without measuring or printing anything itself.
 * listSection and pairingSection put their lines together from small helpers and close with
 * listVerdict or pairingVerdict, which can also be called alone for the bare sentence. Gaps are
 * shown both as plain values and as multiples of kMatchTolerance, and the helpers differ in how
 * they round those multiples. File names are joined on outside the fixed-size formatter.
 */
#include "margin/margin_report.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "match/tolerance.h"

namespace kavenor {
namespace {

// Holds at most 255 characters and silently cuts off the rest. Text of unbounded length, such as a
// file name, has to be appended to the result instead of passed as a value.
[[gnu::format(printf, 1, 2)]] std::string format(const char* layout, ...) {
  char text[256];
  std::va_list values;
  va_start(values, layout);
  std::vsnprintf(text, sizeof text, layout, values);
  va_end(values);
  return text;
}

// The shortest text that reads back as the same double.
std::string valueText(double value) {
  char text[64];
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end);
}

// A multiple of the tolerance: from 1000 on its whole part, else three
// significant digits.
std::string multipleText(double multiple) {
  // Cutting to the whole part keeps 1234.9 readable as "1234", where "%.3g" would give "1.23e+03".
  // From 1.0E12 on the exponent form is used after all, to keep the column narrow.
  if (multiple >= 1000.0 && multiple < 1.0E12) return format("%.0f", std::floor(multiple));
  return format("%.3g", multiple);
}

// The largest whole multiple of the tolerance that a gap is not below.
std::string wholeMultipleText(double gap) {
  // Rounding down keeps statements such as "no two closer than" true: a gap of 2.977E-09 is 29.77
  // tolerances and gives "29", whereas "30" would claim too much.
  return multipleText(std::floor(gap / kMatchTolerance));
}

std::string pairLine(const IsomerPair& pair) {
  // The widths match the heading row in closestPairsText, so change both together. A double's
  // shortest text takes at most 24 characters, which is the width of its column.
  return format("  %10d %10d  %-24s %-24s %-10s %12s\n", pair.first, pair.second,
                valueText(pair.first_value).c_str(), valueText(pair.second_value).c_str(),
                gapText(pair.gap).c_str(), toleranceMultipleText(pair.gap).c_str());
}

std::string closestPairsText(const ListMargins& margins) {
  if (margins.closest.empty()) return "  closest pairs: none (fewer than two finite Fingerprints)\n";
  std::string text = "  closest pairs of different isomers (neighbours in value order):\n";
  text += format("  %10s %10s  %-24s %-24s %-10s %12s\n", "isomer", "isomer", "Fingerprint",
                 "Fingerprint", "gap", "x tolerance");
  for (const IsomerPair& pair : margins.closest) text += pairLine(pair);
  return text;
}

std::string withinText(const ListMargins& margins) {
  std::string text;
  for (std::size_t k = 0; k < kMarginMultiples.size(); ++k) {
    // within[k] is the count for kMarginMultiples[k], so both must keep the same order. Entry 0 is
    // the tolerance itself, hence the note that these pairs agree.
    text += format("  pairs closer than %4.0fx the tolerance%s: %lld\n", kMarginMultiples[k],
                   k == 0 ? " (they agree)" : "", static_cast<long long>(margins.within[k]));
  }
  return text;
}

// "  what: GAP (Mx the tolerance), which", or "  what: none" without a gap.
std::string gapFigureText(const char* what, const double* gap, const std::string& which) {
  // The null case comes first because `gap` is read below; `which` is then ignored, so callers may
  // pass it empty.
  if (gap == nullptr) return format("  %s: none\n", what);
  return format("  %s: %s (%sx the tolerance), ", what, gapText(*gap).c_str(),
                toleranceMultipleText(*gap).c_str()) +
         which + "\n";
}

std::string largestDifferenceText(const PairingMargins& margins) {
  const auto& pair = margins.largest_difference;
  return gapFigureText("largest difference between paired Fingerprints",
                       pair ? &pair->gap : nullptr,
                       pair ? format("isomer %d -> %d", pair->first, pair->second) : "");
}

std::string runnerUpText(const PairingMargins& margins) {
  const auto& next = margins.smallest_runner_up;
  return gapFigureText(
      "smallest gap to the second-nearest of the other list", next ? &next->gap : nullptr,
      next ? format("isomer %d -> %d, next %d", next->isomer, next->partner, next->runner_up) : "");
}

}  // namespace

std::string listVerdict(const ListMargins& margins) {
  // Agreeing pairs are tested first because they decide the verdict whatever the closest gap is.
  // The two endings swap the plural: "1 pair ... agrees", "2 pairs ... agree".
  if (margins.within[0] > 0) {
    const bool one = margins.within[0] == 1;
    return format("%lld pair%s of different isomers agree%s within the tolerance: the "
                  "matching cannot tell them apart",
                  static_cast<long long>(margins.within[0]), one ? "" : "s", one ? "s" : "");
  }
  if (margins.closest.empty()) return "fewer than two finite Fingerprints: nothing to compare";
  // Takes the front entry as the smallest gap, so `closest` must be sorted by ascending gap.
  return "no two Fingerprints closer than " + wholeMultipleText(margins.closest.front().gap) +
         "x the tolerance";
}

std::string pairingVerdict(const PairingMargins& margins) {
  // One nonzero count is enough for this verdict, and all three are printed so that the cause can
  // be seen. It precedes the test for an empty pairing, so a list in which no isomer found a
  // partner is not reported as "nothing to pair".
  if (margins.unpaired > 0 || margins.claimed_again > 0 || margins.ambiguous > 0) {
    return format("not safe: %d without partner, %d partners claimed again, %d with a second "
                  "agreeing Fingerprint",
                  margins.unpaired, margins.claimed_again, margins.ambiguous);
  }
  if (margins.paired == 0) return "nothing to pair";
  std::string text = "every isomer paired, its pair at most " +
                     toleranceMultipleText(margins.largest_difference->gap) +
                     "x the tolerance apart";
  // The runner-up can be absent even when everything is paired, so it is tested before it is read.
  if (!margins.smallest_runner_up) return text + ", no second Fingerprint to confuse it with";
  return text + ", the next candidate at least " +
         wholeMultipleText(margins.smallest_runner_up->gap) + "x the tolerance away";
}

std::string reportHeading() {
  // The tolerance is spelled out in this text rather than taken from kMatchTolerance, so a change
  // of the constant has to be repeated here.
  return "Margins of the Fingerprints against the matching tolerance 1.0E-10\n";
}

std::string gapText(double gap) { return format("%.3E", gap); }

std::string toleranceMultipleText(double gap) { return multipleText(gap / kMatchTolerance); }

std::string listSection(const std::string& name, const ListMargins& margins,
                        std::int32_t file_records) {
  std::string text = "\n" + name + format(": %d isomers\n", margins.isomers);
  // With 120 records in the file and 100 isomers measured, the line reads "its first 100 of 120
  // records"; equal counts add no line.
  if (file_records > margins.isomers) {
    text += format("  read as kavenor reads the other file: its first %d of %d records\n",
                   margins.isomers, file_records);
  }
  if (margins.not_finite > 0) {
    text += format("  NaN or infinite, agreeing with nothing: %d\n", margins.not_finite);
  }
  text += closestPairsText(margins) + withinText(margins);
  return text + "  verdict: " + listVerdict(margins) + "\n";
}

std::string pairingSection(const std::string& current, const std::string& other,
                           std::int32_t count, const PairingMargins& margins) {
  std::string text = "\npairing " + current + " -> " + other +
                     " (each isomer to the first agreeing one, as kavenor pairs):\n";
  // `count` appears for both files because the other list is cut to the current file's record
  // count before pairing.
  text += format("  one count for both files, as in kavenor: the %d records of ", count) +
          current + format(" against the first %d of ", count) + other + "\n";
  text += format("  paired: %d, without partner: %d, partner claimed again: %d\n",
                 margins.paired, margins.unpaired, margins.claimed_again);
  text += largestDifferenceText(margins) + runnerUpText(margins);
  text += format("  paired isomers with a second agreeing Fingerprint: %d\n", margins.ambiguous);
  return text + "  verdict: " + pairingVerdict(margins) + "\n";
}

}  // namespace kavenor
