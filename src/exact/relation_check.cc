#include "exact/relation_check.h"

#include <charconv>
#include <optional>

#include "exact/graph_block_text.h"
#include "exact/input_file.h"
#include "exact/relation_layout.h"

namespace kavenor::exact {

namespace {

constexpr std::string_view kLinkedBefore = "Warning: The isomer";
constexpr std::string_view kLinkedMiddle = " in another file has already linked to isomer";
constexpr std::string_view kNoPartner = "????????";

// The words of `line` separated by blanks.
std::vector<std::string_view> wordsOf(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (true) {
    at = line.find_first_not_of(" \t\r", at);
    if (at == std::string_view::npos) return words;
    const std::size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end;
  }
}

bool numberOf(std::string_view word, std::int64_t& value) {
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  return error == std::errc() && end == word.data() + word.size();
}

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
    const std::vector<std::string_view> words = wordsOf(text);
    if (words.empty()) return;
    if (text.starts_with(kLinkedBefore)) return warning(text);
    std::int64_t isomer = 0;
    std::int64_t partner = 0;
    if (words.size() != 2 || !numberOf(words[0], isomer)) refuse("not a record of a relation file");
    requireIn(isomer, classes_.current.size(), "current");
    if (words[1] == kNoPartner) return noPartner(isomer);
    if (!numberOf(words[1], partner)) refuse("not a record of a relation file");
    requireIn(partner, classes_.other.size(), "other");
    link(isomer, partner);
  }

  RelationCheck result;

 private:
  [[noreturn]] void refuse(const std::string& what) const {
    throw InputRefusal(name_ + ": line " + std::to_string(number_) + ": " + what);
  }

  void requireIn(std::int64_t isomer, std::size_t count, const char* input) const {
    if (isomer < 1 || static_cast<std::size_t>(isomer) > count) {
      refuse("isomer " + std::to_string(isomer) + " is not one of the " + std::to_string(count) +
             " of the " + input + " input");
    }
  }

  bool isomorphic(std::int64_t current, std::int64_t other) const {
    return classes_.current[current - 1] == classes_.other[other - 1];
  }

  std::string exactPartner(std::int64_t isomer) const {
    const std::int32_t partner = pairing_.pairing.lines[isomer - 1].partner;
    return partner == 0 ? std::string("none") : std::to_string(partner);
  }

  void warning(std::string_view text) {
    const std::vector<std::string_view> words = wordsOf(text);
    Warning seen;
    const std::size_t middle = text.find(kLinkedMiddle);
    if (middle == std::string_view::npos || words.size() < 16 || !numberOf(words[3], seen.partner) ||
        !numberOf(words[12], seen.earlier)) {
      refuse("not an already-linked warning");
    }
    requireIn(seen.partner, classes_.other.size(), "other");
    requireIn(seen.earlier, classes_.current.size(), "current");
    warning_ = seen;
  }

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
    warning_.reset();
  }

  void noPartner(std::int64_t isomer) {
    warning_.reset();
    if (pairing_.pairing.lines[isomer - 1].partner == 0) return;
    ++result.missed;
    result.findings.push_back("missed partner: " + std::to_string(isomer) + " -> " +
                              exactPartner(isomer));
  }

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
      relationLayoutFault(text, classes.current.size(), classes.other.size(), current);
  if (!fault.empty()) throw InputRefusal(name + ": " + fault);
  Checker checker(name, classes, pairing);
  std::size_t number = 0;
  for (std::size_t at = 0, next = 0; at < text.size(); at = next) {
    checker.line(lineAt(text, at, next), ++number);
  }
  return std::move(checker.result);
}

}  // namespace kavenor::exact
