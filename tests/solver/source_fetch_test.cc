// When the solver's source cannot be had, the fetch says why in one line and
// fails, so that the configure step falls back to the system's LAPACK:
// with no package sources at all, and with a mirror that does not answer.
// apt runs with a temporary folder of the fetch's own, whatever TMPDIR the
// user has (apt cannot check signatures without a writable one).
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

// apt-get itself is a stand-in here that notes the temporary folder it was
// given and fails as apt does, with an error line in its output.
TEST(SourceFetch, AptGetsATemporaryFolderOfItsOwnAndItsErrorIsSaid) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "bin");
  folder.write("bin/apt-get",
               "#!/bin/sh\n"
               "{ echo \"$TMPDIR\"; [ -d \"$TMPDIR\" ] && [ -w \"$TMPDIR\" ] && echo writable; } > \"" +
                   (folder / "seen").string() +
                   "\"\n"
                   "echo 'E: The repository is not signed.'\n"
                   "exit 100\n");
  std::filesystem::permissions(folder / "bin/apt-get", std::filesystem::perms::owner_all);
  folder.write("sources.list", "deb http://127.0.0.1:9/debian bookworm main\n");
  folder.write("apt.conf", "Dir::Etc::SourceList \"" + (folder / "sources.list").string() +
                               "\";\nDir::Etc::SourceParts \"" + (folder / "no-parts").string() +
                               "\";\n");
  const std::string config = (folder / "apt.conf").string();
  const std::string path = (folder / "bin").string() + ":" + std::getenv("PATH");
  ProgramOptions options;
  options.binary = "sh";
  options.arguments = {KAVENOR_SOURCE_DIR "/tools/fetch-solver-source.sh",
                       (folder / "solver").string()};
  options.in_child = [config, path] {
    ::setenv("APT_CONFIG", config.c_str(), 1);
    ::setenv("PATH", path.c_str(), 1);
    ::setenv("TMPDIR", "/nonexistent", 1);
  };
  const ProgramResult run = runProgram(folder.path(), "", options);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.err, "apt-get update of the deb-src lines failed (see " +
                         (folder / "solver/fetch.log").string() +
                         "): E: The repository is not signed.\n");
  EXPECT_EQ(folder.read("seen"), (folder / "solver/apt/tmp").string() + "\nwritable\n");
}

INSTANTIATE_TEST_SUITE_P(Unavailable, SourceFetch, ::testing::ValuesIn(kUnavailable),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kavenor::testing
