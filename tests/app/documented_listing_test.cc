// The example of a stop's report in doc/dialogue.md is a real one: the
// listing of active routines that a run gives for a graph file that does not
// exist has the modules, routines and source lines that the document shows
// (the lines move when the sources change; the document must move with
// them). Only the addresses, which change from run to run, and the folder
// of the file are not compared.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_folder.h"
#include "support/text_lines.h"

namespace kavenor::testing {
namespace {

const std::string kReportLine = "kavenor: severe (29): file not found, unit 10, file ";

// The module, routine and source columns of the listing lines that follow
// the report line in `text` (up to the end of its block or of the output).
std::vector<std::string> listingAfterReport(const std::string& text) {
  std::vector<std::string> columns;
  bool listing = false;
  for (const std::string& line : linesOf(text)) {
    if (line.rfind(kReportLine, 0) == 0) {
      listing = true;
      continue;
    }
    if (!listing) continue;
    if (line.empty() || line.rfind("```", 0) == 0) break;
    std::istringstream fields(line);
    std::string module, routine, source;
    fields >> module >> routine >> source;
    columns.push_back(module + " " + routine + " " + source);
  }
  return columns;
}

TEST(DocumentedListing, TheStopExampleOfTheDialogueDocumentIsTheProgramsOwn) {
  const std::vector<std::string> documented =
      listingAfterReport(readFile(KAVENOR_SOURCE_DIR "/doc/dialogue.md"));
  ASSERT_GE(documented.size(), 2u) << "no stop example in doc/dialogue.md";
  EXPECT_EQ(documented[0], "module routine source");

  TempFolder folder;
  const ProgramResult run = runProgram(folder.path(), answers({"C60.w0d", "60", "1812", "0", "x", ""}));
  ASSERT_EQ(run.status, 29) << run.err;
  EXPECT_EQ(listingAfterReport(run.err), documented)
      << "the listing of the stop example in doc/dialogue.md is not the program's: copy its "
         "module, routine and source columns from this run's report:\n"
      << run.err;
}

}  // namespace
}  // namespace kavenor::testing
