/*
 * Checks the layout of a whole relation file and returns the words of what is wrong with it, or an
 * empty string. The text is cut at line feeds and the lines go in order through one LayoutScan,
 * which remembers where each isomer's record stood and whether a warning still waits for its pair.
 * The first faulty line ends the check. Missing, repeated and misplaced isomers are told together,
 * after the last line, since only then is it known that an isomer is missing.
 */
#include "exact/relation_layout.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kavenor::exact {
namespace {

constexpr std::size_t kField = 12;
constexpr std::string_view kNoPartner = "  ????????";
constexpr std::string_view kLinkedBefore = "Warning: The isomer";
constexpr std::string_view kLinkedMiddle = " in another file has already linked to isomer";
constexpr std::string_view kLinkedAfter = " in current file";

// The integer of a 12-column field (blanks, then digits), or none.
std::optional<std::int64_t> fieldValue(std::string_view field) {
  std::size_t at = field.find_first_not_of(' ');
  // Twelve columns hold at most 999999999999, so the sum below cannot overflow. A short field, an
  // all-blank one, one with a sign and one with a blank after a digit, such as "1 2", give none.
  if (field.size() != kField || at == std::string_view::npos) return std::nullopt;
  std::int64_t value = 0;
  for (; at < field.size(); ++at) {
    if (field[at] < '0' || field[at] > '9') return std::nullopt;
    value = value * 10 + (field[at] - '0');
  }
  return value;
}

bool isWarning(std::string_view line) {
  constexpr std::size_t length =
      kLinkedBefore.size() + kField + kLinkedMiddle.size() + kField + kLinkedAfter.size();
  // The length is compared first, so that no substr after it can start past the end and throw.
  return line.size() == length && line.starts_with(kLinkedBefore) &&
         fieldValue(line.substr(kLinkedBefore.size(), kField)) &&
         line.substr(kLinkedBefore.size() + kField, kLinkedMiddle.size()) == kLinkedMiddle &&
         fieldValue(line.substr(kLinkedBefore.size() + kField + kLinkedMiddle.size(), kField)) &&
         line.ends_with(kLinkedAfter);
}

// One kind of fault among the records: how many, and the first one's words.
struct FaultCount {
  std::size_t count = 0;
  std::string first;

  void add(std::string words) {
    // Later words are dropped and only counted, so the message stays short however many faults
    // there are.
    if (count++ == 0) first = std::move(words);
  }
  std::string text(const char* kind) const {
    return std::to_string(count) + " " + kind + " (the first: " + first + ")";
  }
};

class LayoutScan {
 public:
  LayoutScan(std::size_t isomers, std::size_t partners)
      : isomers_(isomers), partners_(partners), line_of_(isomers + 1, 0) {}

  // The fault of line `number` (from 1), or "".
  std::string line(std::string_view text, std::size_t number) {
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (isWarning(text)) {
      // A warning must stand directly before a pair. A second warning in a row therefore faults
      // the line before, hence number - 1.
      if (warning_) return lineFault(number - 1, "an already-linked warning without its record");
      warning_ = true;
      return "";
    }
    const std::optional<std::int64_t> isomer = fieldValue(text.substr(0, kField));
    std::optional<std::int64_t> partner;
    // A pair has 24 columns and a no-partner record fewer, so no line can be read as both.
    const bool no_partner = text.size() == kField + kNoPartner.size() && text.ends_with(kNoPartner);
    if (text.size() == 2 * kField) partner = fieldValue(text.substr(kField));
    if (!isomer || (!partner && !no_partner)) return lineFault(number, "not a record of a relation file");
    // A no-partner record does not answer a warning, so the fault is again that of the warning's
    // line.
    if (no_partner && warning_) return lineFault(number - 1, "an already-linked warning without its record");
    warning_ = false;
    // This must come before record, which uses the number as an index into line_of_.
    if (*isomer < 1 || static_cast<std::size_t>(*isomer) > isomers_) {
      return outside(number, *isomer, isomers_, "current");
    }
    if (partner && (*partner < 1 || static_cast<std::size_t>(*partner) > partners_)) {
      return outside(number, *partner, partners_, "other");
    }
    record(static_cast<std::size_t>(*isomer), number);
    return "";
  }

  // The fault of a last line that wants a record after it, or "".
  std::string endFault(std::size_t last_line) const {
    return warning_ ? lineFault(last_line, "an already-linked warning without its record") : "";
  }

  // The faults of the sequence of records once every line is read.
  std::vector<std::string> sequenceFaults() const {
    std::vector<std::string> faults;
    FaultCount missing;
    for (std::size_t isomer = 1; isomer <= isomers_; ++isomer) {
      if (line_of_[isomer] == 0) missing.add("isomer " + std::to_string(isomer));
    }
    if (missing.count > 0) faults.push_back(missing.text("missing"));
    if (duplicated_.count > 0) faults.push_back(duplicated_.text("duplicated"));
    if (out_of_order_.count > 0) faults.push_back(out_of_order_.text("out of order"));
    return faults;
  }

 private:
  static std::string lineFault(std::size_t number, const std::string& what) {
    return "line " + std::to_string(number) + ": " + what;
  }

  static std::string outside(std::size_t number, std::int64_t isomer, std::size_t count,
                             const char* input) {
    return lineFault(number, "isomer " + std::to_string(isomer) + " is not one of the " +
                                 std::to_string(count) + " of the " + input + " input");
  }

  void record(std::size_t isomer, std::size_t number) {
    // A repeat keeps the line of the first record and leaves highest_ alone, so it counts as
    // duplicated and not as out of order too.
    if (line_of_[isomer] != 0) {
      duplicated_.add("isomer " + std::to_string(isomer) + ", lines " +
                      std::to_string(line_of_[isomer]) + " and " + std::to_string(number));
      return;
    }
    line_of_[isomer] = number;
    // Each record is compared with the highest isomer so far, not with the one before it. For 1,
    // 3, 2, 4 only isomer 2 is out of order, after isomer 3; for 3, 1, 2 both 1 and 2 are.
    if (isomer < highest_) {
      out_of_order_.add("isomer " + std::to_string(isomer) + " at line " + std::to_string(number) +
                        ", after isomer " + std::to_string(highest_));
    }
    highest_ = std::max(highest_, isomer);
  }

  std::size_t isomers_;
  std::size_t partners_;
  std::vector<std::size_t> line_of_;  // the line of each isomer's record, 0 for none yet
  std::size_t highest_ = 0;
  bool warning_ = false;              // the line before was an already-linked warning
  FaultCount duplicated_;
  FaultCount out_of_order_;
};

}  // namespace

std::string relationLayoutFault(std::string_view text, std::size_t isomers, std::size_t partners,
                                const std::string& current) {
  LayoutScan scan(isomers, partners);
  std::size_t number = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    ++number;
    // A last line without its line feed is refused even when its text reads as a whole record.
    if (end == std::string_view::npos) {
      return "line " + std::to_string(number) + ": the file ends inside it (it is cut short)";
    }
    std::string fault = scan.line(text.substr(at, end - at), number);
    if (!fault.empty()) return fault;
    at = end + 1;
  }
  std::string end = scan.endFault(number);
  if (!end.empty()) return end;
  const std::vector<std::string> faults = scan.sequenceFaults();
  if (faults.empty()) return "";
  std::string joined = "not one record per isomer of " + current + " (" + std::to_string(isomers) +
                       ") in order" + (text.empty() ? ", the file is empty" : "") + ": ";
  for (std::size_t k = 0; k < faults.size(); ++k) joined += (k == 0 ? "" : "; ") + faults[k];
  return joined;
}

}  // namespace kavenor::exact
