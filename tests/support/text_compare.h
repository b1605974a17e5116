// Comparisons of program output for the tests: byte-exact, with a failure
// message that names what differs and shows the first differing line.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace kavenor::testing {

class TempFolder;

bool endsWith(const std::string& text, const std::string& tail);
bool startsWith(const std::string& text, const std::string& head);

// `text` with every "{folder}" replaced by the full path of `folder` as the
// program names it (symbolic links resolved), for expected report lines.
std::string inFolder(std::string text, const TempFolder& folder);

// Standard error with what differs between any two runs put to fixed words:
// every `folder` (the run's own folder) to FOLDER, every code address of the
// routine listing to ADDRESS.
std::string comparableReport(std::string err, const std::string& folder);

// Holds when `actual` has the same bytes as `expected`; otherwise says
// `what` differs, in which line, and shows that line of both, with line
// ends and control bytes written visibly (\r, \n, \xNN).
::testing::AssertionResult sameBytes(const std::string& what, const std::string& expected,
                                     const std::string& actual);

}  // namespace kavenor::testing
