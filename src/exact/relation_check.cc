/*
 * Checks a relation file line by line against the exact classes and the exact pairing, counting
 * wrong links, missed partners and resolved warnings, with a finding in words for each. The layout
 * of the whole text is tested first, then a checker takes the lines in order. An already-linked
 * warning is held until the next pair or no-partner record, since only the pair that follows tells
 * which second isomer it concerns. Malformed records and numbers out of range throw instead of
 * becoming findings.
 */
#include "exact/relation_check.h"

#include <optional>

#include "exact/input_file.h"
#include "isomer_code/graph_block_text.h"
#include "relation/relation_layout.h"
#include "relation/relation_records.h"

namespace kavenor::exact {

namespace {

struct Warning {
  std::int64_t partner = 0;
  std::int64_t earlier = 0;
};

class Checker {
 public:
  Checker(const std::string& name, const ExactClasses& classes, const ExactPairing& pairing)
      : name_(name), classes_(classes), pairing_(pairing) {}

  void line(std::string_view text, std::size_t number) {
    number_ = number;
    const relation::RelationRecord record = relation::readRelationRecord(text);
    switch (record.kind) {
      case relation::RecordKind::kBlank:
        // A blank line leaves a pending warning in place.
        return;
      case relation::RecordKind::kAlreadyLinked:
        return warning(record);
      case relation::RecordKind::kNotWarning:
        refuse("not an already-linked warning");
      case relation::RecordKind::kNotRecord:
        // A number out of range is the more exact complaint, so it is tried first.
        if (record.first_number) requireIn(*record.first_number, classes_.current.size(), "current");
        refuse("not a record of a relation file");
      case relation::RecordKind::kNoPartner:
        // The range is checked before the record is used, because the functions below index with
        // the number minus 1.
        requireIn(record.isomer, classes_.current.size(), "current");
        return noPartner(record.isomer);
      case relation::RecordKind::kPair:
        requireIn(record.isomer, classes_.current.size(), "current");
        requireIn(record.partner, classes_.other.size(), "other");
        return link(record.isomer, record.partner);
    }
  }

  RelationCheck result;

 private:
  [[noreturn]] void refuse(const std::string& what) const {
    throw InputRefusal(name_ + ": line " + std::to_string(number_) + ": " + what);
  }

  void requireIn(std::int64_t isomer, std::size_t count, const char* input) const {
    // Numbers run from 1 to count. The test for less than 1 comes first, so that no negative
    // number is cast to a huge unsigned one.
    if (isomer < 1 || static_cast<std::size_t>(isomer) > count) {
      refuse("isomer " + std::to_string(isomer) + " is not one of the " + std::to_string(count) +
             " of the " + input + " input");
    }
  }

  // Equal class values mean isomorphic; both numbers must have passed requireIn.
  bool isomorphic(std::int64_t current, std::int64_t other) const {
    return classValue(classes_.current[current - 1]) == classValue(classes_.other[other - 1]);
  }

  std::string exactPartner(std::int64_t isomer) const {
    // Partner 0 stands for none in the exact pairing.
    const std::int32_t partner = pairing_.pairing.lines[isomer - 1].partner;
    return partner == 0 ? std::string("none") : std::to_string(partner);
  }

  void warning(const relation::RelationRecord& record) {
    requireIn(record.partner, classes_.other.size(), "other");
    requireIn(record.earlier, classes_.current.size(), "current");
    // Replaces a warning still pending.
    warning_ = Warning{record.partner, record.earlier};
  }

  // One link can give two findings. After a warning with partner 7 and earlier 3, the pair 5 -> 7
  // compares both 3 and 5 with 7; if only 3 matches, it is reported as a wrong link and as
  // "isomorphic to 3 only".
  void link(std::int64_t isomer, std::int64_t partner) {
    ++result.links;
    const bool right = isomorphic(isomer, partner);
    if (!right) {
      ++result.wrong;
      result.findings.push_back("wrong link: " + std::to_string(isomer) + " -> " +
                                std::to_string(partner) + ": not isomorphic; exact partner of " +
                                std::to_string(isomer) + ": " + exactPartner(isomer));
    }
    if (warning_ && warning_->partner == partner) {
      ++result.resolved;
      const bool earlier_right = isomorphic(warning_->earlier, partner);
      std::string verdict = earlier_right && right ? "isomorphic to both"
                            : earlier_right        ? "isomorphic to " + std::to_string(warning_->earlier) + " only"
                            : right                ? "isomorphic to " + std::to_string(isomer) + " only"
                                                   : "isomorphic to neither";
      result.findings.push_back("already linked: " + std::to_string(partner) + " (other) to " +
                                std::to_string(warning_->earlier) + " and " +
                                std::to_string(isomer) + " (current): " + verdict);
    }
    // Dropped even when the partner differed, so a warning never reaches past the next pair.
    warning_.reset();
  }

  void noPartner(std::int64_t isomer) {
    warning_.reset();
    // Agreement that there is no partner leaves no finding.
    if (pairing_.pairing.lines[isomer - 1].partner == 0) return;
    ++result.missed;
    result.findings.push_back("missed partner: " + std::to_string(isomer) + " -> " +
                              exactPartner(isomer));
  }

  // References to the caller's objects, which must outlive the checker.
  const std::string& name_;
  const ExactClasses& classes_;
  const ExactPairing& pairing_;
  std::size_t number_ = 0;
  std::optional<Warning> warning_;
};

}  // namespace

RelationCheck checkRelation(std::string_view text, const std::string& name,
                            const std::string& current, const ExactClasses& classes,
                            const ExactPairing& pairing) {
  const std::string fault =
      relation::relationLayoutFault(text, classes.current.size(), classes.other.size(), current);
  if (!fault.empty()) throw InputRefusal(name + ": " + fault);
  Checker checker(name, classes, pairing);
  std::size_t number = 0;
  for (std::size_t at = 0, next = 0; at < text.size(); at = next) {
    // Blank lines are counted too, so the number in a refusal is the line's place in the text.
    // lineAt moves next on to the following line, which is what ends the loop.
    checker.line(lineAt(text, at, next), ++number);
  }
  // A member is not moved from implicitly on return, so without the move the findings would be
  // copied.
  return std::move(checker.result);
}

}  // namespace kavenor::exact
