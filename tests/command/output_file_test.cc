// Outputs written whole: the earlier file stays as it was until commit and
// when no commit comes, nothing else is left in the folder, a link stays a
// link, the mode of the replaced file is kept, a device is written as it
// is; and the same-file rule refuses an input or a standard stream's file
// however it is named, before anything is opened.
#include "command/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "command/command_error.h"
#include "support/temp_folder.h"

namespace kavenor {
namespace {

namespace fs = std::filesystem;
using testing::namesIn;
using testing::TempFolder;

TEST(OutputFile, ReplacesTheEarlierFileOnlyAtCommit) {
  TempFolder folder;
  folder.write("out.txt", "earlier\n");
  const std::string name = (folder / "out.txt").string();
  {
    // The inner scope ends the object's life before the folder is listed, so a temporary file left
    // behind by its destructor would show.
    OutputFile out(name, {});
    out.write("new text\n");
    EXPECT_EQ(folder.read("out.txt"), "earlier\n") << "replaced before the commit";
    out.commit();
  }
  EXPECT_EQ(folder.read("out.txt"), "new text\n");
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"out.txt"});
}

// Destruction without commit() is the path taken here, once over an earlier file and once with a
// name that did not exist, which must not appear afterwards.
TEST(OutputFile, WithoutCommitLeavesTheEarlierFileAndNothingElse) {
  TempFolder folder;
  folder.write("out.txt", "earlier\n");
  {
    OutputFile out((folder / "out.txt").string(), {});
    out.write("half of it");
  }
  EXPECT_EQ(folder.read("out.txt"), "earlier\n");
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"out.txt"});
  {
    OutputFile out((folder / "new.txt").string(), {});
    out.write("half of it");
  }
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"out.txt"});
}

TEST(OutputFile, ALinkStaysALinkAndTheFileKeepsItsMode) {
  TempFolder folder;
  fs::create_directory(folder / "data");
  folder.write("data/out.txt", "earlier\n");
  // Mode 0640 differs from both a private 0600 and the usual 0644 of a new file, so it can only
  // match at the end if it was carried over from the replaced file.
  fs::permissions(folder / "data/out.txt", fs::perms(0640));
  // The link's target is relative, so it resolves from the folder of the link and not from the
  // working directory of the test.
  fs::create_symlink("data/out.txt", folder / "link.txt");
  {
    OutputFile out((folder / "link.txt").string(), {});
    out.write("through the link\n");
    out.commit();
  }
  EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
  EXPECT_EQ(folder.read("data/out.txt"), "through the link\n");
  EXPECT_EQ(fs::status(folder / "data/out.txt").permissions(), fs::perms(0640));
  // The folder of the link's target is listed, as that is where a replacement made beside the real
  // file would leave its remains.
  EXPECT_EQ(namesIn(folder / "data"), std::vector<std::string>{"out.txt"});
}

TEST(OutputFile, ADeviceIsWrittenAsItIs) {
  {
    OutputFile out("/dev/null", {});
    out.write("gone");
    out.commit();
  }
  // Linux fails each write to /dev/full with ENOSPC. The error is expected from write() itself,
  // with no commit(), so text for a device must not be held back until then.
  OutputFile full("/dev/full", {});
  try {
    full.write("no room");
    ADD_FAILURE() << "a write to /dev/full passed";
  } catch (const CommandError& error) {
    EXPECT_STREQ(error.what(), "cannot write /dev/full: No space left on device");
  }
}

TEST(OutputFile, AFolderThatTakesNoFileIsNamed) {
  TempFolder folder;
  try {
    // The constructor alone must throw: the temporary file belongs in the output's own folder, and
    // a missing folder shows at once. The message names both the output and that folder.
    OutputFile out((folder / "missing/out.txt").string(), {});
    ADD_FAILURE() << "opened";
  } catch (const CommandError& error) {
    EXPECT_EQ(error.what(), "cannot make a temporary file for " + (folder / "missing/out.txt").string() +
                                " in its folder " + (folder / "missing").string() +
                                ": No such file or directory");
  }
}

TEST(SameFileRule, RefusesAnInputHoweverNamedAndOpensNothing) {
  TempFolder folder;
  folder.write("in.txt", "input\n");
  fs::create_symlink("in.txt", folder / "link.txt");
  fs::create_hard_link(folder / "in.txt", folder / "hard.txt");
  // The descriptor stays open through the loop because it gives the input's identity and because
  // its /proc/self/fd name resolves only while it is open.
  const int fd = ::open((folder / "in.txt").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const std::vector<ReadFile> inputs{{"CURRENT", *identityOfOpen(fd)}};
  // Comparing path strings would miss three of these four names, and resolving links would still
  // miss the hard link, which is a separate path to the same file.
  for (const std::string& name :
       {(folder / "in.txt").string(), (folder / "link.txt").string(),
        (folder / "hard.txt").string(), "/proc/self/fd/" + std::to_string(fd)}) {
    SCOPED_TRACE(name);
    try {
      OutputFile out(name, inputs);
      ADD_FAILURE() << "not refused";
    } catch (const CommandError& error) {
      EXPECT_EQ(error.what(),
                "the output " + name + " is the same file as the input CURRENT; nothing is written to it");
    }
  }
  ::close(fd);
  // Unchanged content shows that the refusal came before any truncating open, and the listing that
  // no temporary file was made.
  EXPECT_EQ(folder.read("in.txt"), "input\n");
  EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"hard.txt", "in.txt", "link.txt"}));
}

TEST(SameFileRule, AStandardStreamsRegularFileIsRefusedADeviceIsNot) {
  TempFolder folder;
  folder.write("err.txt", "");
  // Standard error is process-wide, so the original is kept here and put back before anything is
  // checked.
  const int saved = ::dup(STDERR_FILENO);
  const int file = ::open((folder / "err.txt").c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(file, 0);
  ::dup2(file, STDERR_FILENO);
  std::string refused;
  try {
    // The list of inputs is empty, so a refusal can only come from the comparison with the
    // standard streams.
    refuseOutputOfThisRun((folder / "err.txt").string(), {});
  } catch (const CommandError& error) {
    refused = error.what();
  }
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  ::close(file);
  EXPECT_EQ(refused, "the output " + (folder / "err.txt").string() +
                         " is the same file as standard error; nothing is written to it");
  // Standard error on /dev/null, and /dev/null as the output: a device may
  // be a stream and an output at once.
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  // The first saved copy is closed by now, so the second redirection needs its own.
  const int kept = ::dup(STDERR_FILENO);
  ::dup2(null, STDERR_FILENO);
  // The outcome is only noted while standard error points at /dev/null and is checked once the
  // stream is restored.
  bool device_refused = false;
  try {
    refuseOutputOfThisRun("/dev/null", {});
  } catch (const CommandError&) {
    device_refused = true;
  }
  ::dup2(kept, STDERR_FILENO);
  ::close(kept);
  ::close(null);
  EXPECT_FALSE(device_refused);
}

}  // namespace
}  // namespace kavenor
