#include "exact/graph_block_text.h"

#include <cstring>

namespace kavenor::exact {

namespace {

inline bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == ','; }

// Reads one integer of up to nine digits at `at`, after blanks and commas.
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
  if (at < line.size() && !isBlank(line[at])) return false;
  value = negative ? -result : result;
  return true;
}

bool isBlankLine(std::string_view line) {
  for (char c : line) {
    if (!isBlank(c)) return false;
  }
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

bool parseGraphBlock(std::string_view text, std::vector<std::int32_t>& neighbours,
                     std::string& error) {
  neighbours.clear();
  std::size_t line_number = 0;
  for (std::size_t at = 0, next = 0; at < text.size(); at = next) {
    const std::string_view line = lineAt(text, at, next);
    ++line_number;
    if (isBlankLine(line)) continue;
    std::size_t position = 0;
    std::int32_t values[4];
    for (std::int32_t& value : values) {
      if (!readNumber(line, position, value)) {
        error = "line " + std::to_string(line_number) +
                " of the block is not a record of four integers";
        return false;
      }
    }
    if (!isBlankLine(line.substr(position))) {
      error = "line " + std::to_string(line_number) + " of the block holds more than four values";
      return false;
    }
    neighbours.insert(neighbours.end(), values + 1, values + 4);
  }
  return true;
}

}  // namespace kavenor::exact
