#include "records/free_form_read.h"

#include <string_view>

#include "records/run_stop.h"
#include "records/value_text.h"

namespace kavenor {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }
// A CR is skipped between values but does not end one.
bool endsValue(char c) { return c == ' ' || c == '\t' || c == ',' || c == '/'; }

[[noreturn]] void stopForValue(ValueError error, const RecordSource& source) {
  stopRun(error == ValueError::kSyntax ? StopCode::kSyntax
                                       : StopCode::kConversion,
          source.unit(), source.name());
}

void assign(const FreeTarget& target, std::string_view text,
            const RecordSource& source) {
  if (auto* integer = std::get_if<std::int32_t*>(&target)) {
    IntegerValue value = integerFromText(text);
    if (value.error != ValueError::kNone) stopForValue(value.error, source);
    **integer = value.value;
  } else {
    RealValue value = realFromText(text);
    if (value.error != ValueError::kNone) stopForValue(value.error, source);
    *std::get<double*>(target) = value.value;
  }
}

// A value r*v or r*: the repeat count and what follows the star.
struct Repeat {
  bool present = false;
  std::size_t count = 0;
  std::string_view value;
};

Repeat repeatOf(std::string_view text) {
  std::size_t star = text.find('*');
  if (star == std::string_view::npos || star == 0) return {};
  std::size_t count = 0;
  for (std::size_t i = 0; i < star; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return {};
    count = count * 10 + static_cast<std::size_t>(c - '0');
    if (count > (std::size_t{1} << 31)) return {};
  }
  if (count == 0) return {};
  return {true, count, text.substr(star + 1)};
}

}  // namespace

void readFreeForm(RecordSource& source, std::span<const FreeTarget> targets) {
  std::string_view record = source.takeRecord(Framing::kFreeForm);
  std::size_t pos = 0;
  std::size_t next = 0;
  // Whether a separator (or the start of the read) precedes the next value;
  // a comma met then is a null value rather than a separator.
  bool separated = true;
  while (next < targets.size()) {
    while (pos < record.size() && isSpace(record[pos])) ++pos;
    if (pos == record.size()) {
      record = source.takeRecord(Framing::kFreeForm);
      pos = 0;
      continue;
    }
    char c = record[pos];
    if (c == ',') {
      ++pos;
      if (separated) ++next;  // a null value
      separated = true;
      continue;
    }
    if (c == '/') return;
    std::size_t end = pos;
    while (end < record.size() && !endsValue(record[end])) ++end;
    std::string_view text = record.substr(pos, end - pos);
    pos = end;
    separated = false;
    Repeat repeat = repeatOf(text);
    if (!repeat.present) {
      assign(targets[next++], text, source);
      continue;
    }
    for (std::size_t i = 0; i < repeat.count && next < targets.size(); ++i) {
      if (!repeat.value.empty()) assign(targets[next], repeat.value, source);
      ++next;
    }
  }
}

}  // namespace kavenor
