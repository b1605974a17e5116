#include "exact/graph_block_text.h"

#include <cstring>

namespace kavenor::exact {

namespace {

inline bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == ','; }

// Reads one integer of up to nine digits at `at`, after blanks and commas,
// ended by a blank, a comma, a line end or the end of `line`.
bool readNumber(std::string_view line, std::size_t& at, std::int32_t& value) {
  while (at < line.size() && isBlank(line[at])) ++at;
  bool negative = false;
  if (at < line.size() && (line[at] == '-' || line[at] == '+')) negative = line[at++] == '-';
  std::size_t digits = 0;
  std::int32_t result = 0;
  while (at < line.size() && line[at] >= '0' && line[at] <= '9') {
    if (++digits > 9) return false;
    result = result * 10 + (line[at++] - '0');
  }
  if (digits == 0) return false;
  if (at < line.size() && !isBlank(line[at]) && line[at] != '\n') return false;
  value = negative ? -result : result;
  return true;
}

}  // namespace

bool isSeparatorLine(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  if (at >= line.size() || line[at] != '0') return false;
  for (++at; at < line.size(); ++at) {
    if (line[at] != ' ' && line[at] != '\t' && line[at] != '\r') return false;
  }
  return true;
}

std::string_view lineAt(std::string_view text, std::size_t from, std::size_t& next) {
  const void* end = std::memchr(text.data() + from, '\n', text.size() - from);
  const std::size_t stop =
      end ? static_cast<std::size_t>(static_cast<const char*>(end) - text.data()) : text.size();
  next = end ? stop + 1 : text.size();
  return text.substr(from, stop - from);
}

namespace {

// Reads one record line from `at` (up to its line end or the text's end)
// into `values`; gives how many values it held, or -1 for a line that
// holds something else or more than four values. Moves `at` past the line.
int readRecord(std::string_view text, std::size_t& at, std::int32_t (&values)[4]) {
  int count = 0;
  bool bad = false;
  while (at < text.size() && text[at] != '\n') {
    const char c = text[at];
    if (isBlank(c)) {
      ++at;
      continue;
    }
    std::size_t from = at;
    std::int32_t value = 0;
    if (!readNumber(text, from, value) || count == 4) {
      bad = true;
      while (at < text.size() && text[at] != '\n') ++at;
      break;
    }
    values[count++] = value;
    at = from;
  }
  if (at < text.size()) ++at;  // the line end
  return bad ? -1 : count;
}

}  // namespace

bool parseGraphBlock(std::string_view text, std::vector<std::int32_t>& neighbours,
                     std::string& error) {
  neighbours.clear();
  std::size_t line_number = 0;
  for (std::size_t at = 0; at < text.size();) {
    ++line_number;
    std::int32_t values[4];
    const int count = readRecord(text, at, values);
    if (count == 0) continue;
    if (count != 4) {
      error = "line " + std::to_string(line_number) +
              (count < 0 ? " of the block is not a record of four integers"
                         : " of the block holds fewer than four values");
      return false;
    }
    neighbours.insert(neighbours.end(), values + 1, values + 4);
  }
  return true;
}

}  // namespace kavenor::exact
