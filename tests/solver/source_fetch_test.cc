// When the solver's source cannot be had, the fetch says why in one line and
// fails, so that the configure step falls back to the system's LAPACK:
// with no package sources at all, and with a mirror that does not answer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace kavenor::testing {
namespace {

struct Unavailable {
  const char* name;
  const char* sources_list;  // the one-line sources of the apt given to it
  const char* reason;        // what its one line says
};

const Unavailable kUnavailable[] = {
    {"NoSources", "", "no deb line in the system's apt sources"},
    // Port 9 of the local machine refuses at once.
    {"MirrorNotAnswering", "deb http://127.0.0.1:9/debian bookworm main\n", "failed (see "},
};

class SourceFetch : public ::testing::TestWithParam<Unavailable> {};

TEST_P(SourceFetch, FailsWithOneLineSayingWhy) {
  TempFolder folder;
  folder.write("sources.list", GetParam().sources_list);
  folder.write("apt.conf", "Dir::Etc::SourceList \"" + (folder / "sources.list").string() +
                               "\";\nDir::Etc::SourceParts \"" + (folder / "no-parts").string() +
                               "\";\n");
  const std::string config = (folder / "apt.conf").string();
  ProgramOptions options;
  options.binary = "sh";
  options.arguments = {KAVENOR_SOURCE_DIR "/tools/fetch-solver-source.sh",
                       (folder / "solver").string()};
  options.in_child = [config] { ::setenv("APT_CONFIG", config.c_str(), 1); };
  const ProgramResult run = runProgram(folder.path(), "", options);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out, "");
  ASSERT_FALSE(run.err.empty());
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  EXPECT_NE(run.err.find(GetParam().reason), std::string::npos) << run.err;
  // Nothing unpacked: no folder beside apt's own.
  if (std::filesystem::exists(folder / "solver")) {
    for (const auto& entry : std::filesystem::directory_iterator(folder / "solver")) {
      EXPECT_FALSE(entry.is_directory() && entry.path().filename() != "apt") << entry.path();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Unavailable, SourceFetch, ::testing::ValuesIn(kUnavailable),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kavenor::testing
