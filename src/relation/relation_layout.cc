/*
 * Checks a relation file in one pass over its lines and describes what is wrong in words, an empty
 * string meaning no fault. Each line is parsed by readRelationRecord within a LayoutScan, which
 * remembers where each isomer was recorded and whether a warning still waits for its pair. A fault
 * within a line ends the check at once; missing, duplicated and misplaced isomers are gathered
 * instead and reported together after the last line. The scan's methods therefore have an order:
 * line() for each line, then endFault(), then sequenceFaults().
 */
#include "relation/relation_layout.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "relation/relation_records.h"

namespace kavenor::relation {
namespace {

// One kind of fault among the records: how many, and the first one's words.
struct FaultCount {
  std::size_t count = 0;
  std::string first;

  void add(std::string words) {
    if (count++ == 0) first = std::move(words);
  }
  std::string text(const char* kind) const {
    return std::to_string(count) + " " + kind + " (the first: " + first + ")";
  }
};

std::string lineFault(std::size_t number, const std::string& what) {
  return "line " + std::to_string(number) + ": " + what;
}

class LayoutScan {
 public:
  // One extra slot lets isomer numbers from 1 index line_of_ directly; slot 0 stays unused.
  LayoutScan(std::size_t isomers, std::size_t partners)
      : isomers_(isomers), partners_(partners), line_of_(isomers + 1, 0) {}

  // The fault of line `number` (from 1), or "".
  std::string line(std::string_view text, std::size_t number) {
    const RelationRecord record = readRelationRecord(text);
    switch (record.kind) {
      // Leaves warning_ as it is, so blank lines may stand between a warning and its pair.
      case RecordKind::kBlank:
        return "";
      case RecordKind::kNotWarning:
        return lineFault(number, "not an already-linked warning");
      case RecordKind::kNotRecord:
        // With 5 isomers, "9 x" is reported as isomer 9 being outside the input, not as an unknown
        // line.
        if (record.first_number) {
          std::string outside = outsideFault(number, *record.first_number, isomers_, "current");
          if (!outside.empty()) return outside;
        }
        return lineFault(number, "not a record of a relation file");
      case RecordKind::kAlreadyLinked:
        if (warning_) return lineFault(number - 1, kWithoutRecord);
        warning_ = true;
        // The two numbers belong to different inputs, so each is held against its own count; when
        // both are outside, the partner is named.
        return firstOf(outsideFault(number, record.partner, partners_, "other"),
                       outsideFault(number, record.earlier, isomers_, "current"));
      case RecordKind::kNoPartner:
        if (warning_) return lineFault(number - 1, kWithoutRecord);
        break;
      case RecordKind::kPair:
        break;
    }
    // Only pair and no-partner records get here, and a pair settles the warning waiting for it.
    warning_ = false;
    std::string outside = firstOf(outsideFault(number, record.isomer, isomers_, "current"),
                                  record.kind == RecordKind::kPair
                                      ? outsideFault(number, record.partner, partners_, "other")
                                      : std::string());
    // Must return before count(), which uses the isomer number as an unchecked index into
    // line_of_.
    if (!outside.empty()) return outside;
    count(static_cast<std::size_t>(record.isomer), number);
    return "";
  }

  // The fault of a last line that wants a record after it, or "".
  std::string endFault(std::size_t last_line) const {
    return warning_ ? lineFault(last_line, kWithoutRecord) : "";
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
  static constexpr const char* kWithoutRecord = "an already-linked warning without its record";

  static std::string firstOf(std::string a, std::string b) { return a.empty() ? b : a; }

  // The fault of an isomer number outside 1 to `count` of `input`, or "".
  static std::string outsideFault(std::size_t number, std::int64_t isomer, std::size_t count,
                                  const char* input) {
    if (isomer >= 1 && static_cast<std::size_t>(isomer) <= count) return "";
    return lineFault(number, "isomer " + std::to_string(isomer) + " is not one of the " +
                                 std::to_string(count) + " of the " + input + " input");
  }

  void count(std::size_t isomer, std::size_t number) {
    // A repeated isomer keeps its first line and is not also judged for order.
    if (line_of_[isomer] != 0) {
      duplicated_.add("isomer " + std::to_string(isomer) + ", lines " +
                      std::to_string(line_of_[isomer]) + " and " + std::to_string(number));
      return;
    }
    line_of_[isomer] = number;
    // Compares with the highest isomer so far, not the one just before: records 3, 1, 2 count two
    // out of order, both measured against 3.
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
  bool warning_ = false;              // the last record was an already-linked warning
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
    // A line without its LF is refused unread, even when its record looks complete.
    if (end == std::string_view::npos) {
      return lineFault(number, "the file ends inside it (it is cut short)");
    }
    std::string fault = scan.line(text.substr(at, end - at), number);
    if (!fault.empty()) return fault;
    at = end + 1;
  }
  std::string end = scan.endFault(number);
  if (!end.empty()) return end;
  const std::vector<std::string> faults = scan.sequenceFaults();
  // An empty file for zero isomers ends here as whole.
  if (faults.empty()) return "";
  // For 3 isomers and records 1 and 3, the text ends with "1 missing (the first: isomer 2)".
  std::string joined = "not one record per isomer of " + current + " (" + std::to_string(isomers) +
                       ") in order" + (text.empty() ? ", the file is empty" : "") + ": ";
  for (std::size_t k = 0; k < faults.size(); ++k) joined += (k == 0 ? "" : "; ") + faults[k];
  return joined;
}

}  // namespace kavenor::relation
