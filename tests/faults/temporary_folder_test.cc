// The companion commands' temporary files in a folder that takes none: a
// TMPDIR that names a missing folder, and (as an unprivileged user) a
// closed one. The message names the folder and says that TMPDIR chose it;
// status 2, and nothing is written.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "faults/fault_support.h"

namespace kavenor::testing {
namespace {

namespace fs = std::filesystem;

struct ScratchCase {
  const char* name;
  std::string binary;
  std::vector<std::string> arguments;
  std::string input;    // on standard input, a pipe
  std::string purpose;  // what the message says it could not make
  bool unprivileged;    // TMPDIR is a closed folder, the run an unprivileged user's
  friend void PrintTo(const ScratchCase& c, std::ostream* os) { *os << c.name; }
};

class TemporaryFolder : public ::testing::TestWithParam<ScratchCase> {};

TEST_P(TemporaryFolder, NamesTheFolderAndTmpdir) {
  const ScratchCase& c = GetParam();
  TempFolder folder;
  fs::permissions(folder.path(), fs::perms(0777));
  folder.copyData("C20.w0d");
  folder.write("twins.txt", "           1  -0.1E+02\r\n           2   0.2E+02\r\n");
  fs::create_directory(folder / "closed");
  fs::permissions(folder / "closed", fs::perms(0555));
  const std::string temporary = (folder / (c.unprivileged ? "closed" : "missing")).string();
  ProgramOptions options;
  options.binary = c.binary;
  options.arguments = c.arguments;
  if (c.unprivileged) {
    const std::string reason = whyUnprivilegedRunFails(&folder);
    if (!reason.empty()) GTEST_SKIP() << reason;
  }
  const bool unprivileged = c.unprivileged;
  options.in_child = [temporary, unprivileged] {
    ::setenv("TMPDIR", temporary.c_str(), 1);
    if (unprivileged && ::geteuid() == 0 && !becomeUser()) ::_exit(126);
  };
  const ProgramResult r = runProgram(folder.path(), c.input, options);
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("cannot make " + c.purpose + " in " + temporary +
                       " (the folder TMPDIR names): " +
                       (c.unprivileged ? "Permission denied" : "No such file or directory") + "\n"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(folder.exists("relat-exact.txt"));
  EXPECT_FALSE(folder.exists("gaps.png"));
}

ScratchCase marginCase(const char* name, bool unprivileged) {
  return {name, KAVENOR_MARGIN_BINARY, {"--plot", "gaps.png", "twins.txt"}, "",
          "the temporary file of gaps", unprivileged};
}

ScratchCase exactCase(const char* name, bool unprivileged) {
  return {name, KAVENOR_EXACT_BINARY, {"-", "C20.w0d"}, dataText("C20.w0d"),
          "the temporary copy of standard input", unprivileged};
}

INSTANTIATE_TEST_SUITE_P(Commands, TemporaryFolder,
                         ::testing::Values(marginCase("margin_tmpdir_missing", false),
                                           marginCase("margin_tmpdir_closed", true),
                                           exactCase("exact_tmpdir_missing", false),
                                           exactCase("exact_tmpdir_closed", true)),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kavenor::testing
