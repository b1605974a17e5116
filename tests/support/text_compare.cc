/*
 * Checks program output against an expected text and shows where the two part. What varies from
 * run to run can be brought to a common form first: inFolder puts the real path into the expected
 * text, and comparableReport takes paths and addresses out of what was seen. sameBytes then
 * compares byte by byte and, on a difference, shows one line of each text through lineAt and
 * visible.
 */
#include "support/text_compare.h"

#include <cstdio>
#include <filesystem>
#include <regex>

#include "support/temp_folder.h"

namespace kavenor::testing {

namespace {

// The bytes of `text` with line ends and control bytes made visible.
std::string visible(const std::string& text) {
  std::string shown;
  for (unsigned char c : text) {
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\\') {
      // A backslash is doubled so that a backslash followed by n in the text is not taken for an
      // LF.
      shown += "\\\\";
    } else if (c < 0x20 || c >= 0x7F) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", c);
      shown += code;
    } else {
      shown.push_back(static_cast<char>(c));
    }
  }
  return shown;
}

// The line of `text` that starts at `start`, with its LF, or "(end)".
std::string lineAt(const std::string& text, std::size_t start) {
  if (start >= text.size()) return "(end)";
  std::size_t end = text.find('\n', start);
  return visible(text.substr(start, end == std::string::npos ? end : end - start + 1));
}

}  // namespace

bool endsWith(const std::string& text, const std::string& tail) {
  // The size test comes first because the subtraction after it would wrap around for a text
  // shorter than the tail.
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool startsWith(const std::string& text, const std::string& head) {
  return text.compare(0, head.size(), head) == 0;
}

std::string inFolder(std::string text, const TempFolder& folder) {
  const std::string placeholder = "{folder}";
  const std::string where = std::filesystem::canonical(folder.path()).string();
  // The search goes on behind the inserted path, so nothing inside that path is replaced again.
  for (std::size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + where.size())) {
    text.replace(at, placeholder.size(), where);
  }
  return text;
}

std::string comparableReport(std::string err, const std::string& folder) {
  for (std::size_t at; (at = err.find(folder)) != std::string::npos;) {
    err.replace(at, folder.size(), "FOLDER");
  }
  static const std::regex address("0x[0-9a-f]+");
  return std::regex_replace(err, address, "ADDRESS");
}

::testing::AssertionResult sameBytes(const std::string& what, const std::string& expected,
                                     const std::string& actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  // The search starts before the difference, so an LF that differs still belongs to the line it
  // ends. For "a\nb" against "a\nc", at is 2, previous is 1, line_start is 2 and the line reported
  // is 2. Up to `at` both texts are equal, so line_start fits both.
  const std::size_t previous = at == 0 ? std::string::npos : expected.rfind('\n', at - 1);
  const std::size_t line_start = previous == std::string::npos ? 0 : previous + 1;
  std::size_t line = 1;
  for (std::size_t k = 0; k < line_start; ++k) line += expected[k] == '\n';
  return ::testing::AssertionFailure()
         << what << " differs from line " << line << " on (" << expected.size()
         << " bytes expected, " << actual.size() << " bytes seen):\n  expected: "
         << lineAt(expected, line_start) << "\n  seen:     " << lineAt(actual, line_start);
}

}  // namespace kavenor::testing
