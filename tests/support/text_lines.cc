/*
 * Splits a text at its LFs and joins lines with one after each, so a last line without an LF gains
 * one on the way through both.
 */
#include "support/text_lines.h"

#include <sstream>

namespace kavenor::testing {

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string answers(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace kavenor::testing
