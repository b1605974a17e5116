// The links between README.md and the documents in doc/ (and the other
// Markdown files) lead somewhere: tools/check-doc-links.py finds none broken
// in the project, and does find a missing file and a missing heading.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace kavenor::testing {
namespace {

ProgramResult checkLinks(const std::string& root) {
  ProgramOptions options;
  options.binary = "/usr/bin/python3";
  options.arguments = {KAVENOR_SOURCE_DIR "/tools/check-doc-links.py", root};
  return runProgram(root, "", options);
}

TEST(DocumentLinks, NoneIsBrokenInTheProject) {
  const ProgramResult run = checkLinks(KAVENOR_SOURCE_DIR);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "");
}

TEST(DocumentLinks, AMissingFileAndAMissingHeadingAreFound) {
  TempFolder folder;
  folder.write("README.md",
               "# Title\n\n## The `odd` part (here)\n\n"
               "[fine](#the-odd-part-here) [fine too](doc/a.md#deep) [gone](doc/b.md) "
               "[lost](doc/a.md#nowhere)\n\n```\n[in code](nothing.md)\n```\n");
  std::filesystem::create_directory(folder / "doc");
  folder.write("doc/a.md", "# A\n\n### Deep\n\n[back](../README.md#title)\n");
  const ProgramResult run = checkLinks(folder.path().string());
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out,
            "README.md: doc/b.md: no such file\n"
            "README.md: doc/a.md#nowhere: no heading with this anchor in a.md\n");
}

}  // namespace
}  // namespace kavenor::testing
