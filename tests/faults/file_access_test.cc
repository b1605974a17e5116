// Files that the platform refuses: rights, folders where files are wanted,
// missing folders and too many open files, each ending in its open stop.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "faults/fault_support.h"

namespace kavenor::testing {
namespace {

namespace fs = std::filesystem;

// In the child: room for the descriptors that stay open across exec and one
// more, the first file that the program opens (the graph file). The
// program loader needs that one too, so the graph file itself always opens.
void roomForOneFile() {
  int first_free = 0;
  while (first_free < 1024) {
    int flags = ::fcntl(first_free, F_GETFD);
    if (flags < 0 || (flags & FD_CLOEXEC) != 0) break;
    ++first_free;
  }
  rlim_t room = static_cast<rlim_t>(first_free) + 1;
  rlimit limit{room, room};
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

struct AccessCase {
  const char* name;
  bool unprivileged;                                 // permissions must apply
  std::function<void(const TempFolder&)> prepare;    // after C20.w0d is copied in
  std::string input;
  std::function<void()> in_child;                    // a descriptor limit for the child
  int status;
  // Expected report lines; "{folder}" stands for the folder's full path.
  std::string report;
  const char* kept_file = nullptr;                   // a file that must keep its bytes
};

// Test listings show a case by its name, not by its bytes.
void PrintTo(const AccessCase& c, std::ostream* out) { *out << c.name; }

const char kKept[] = "an earlier result\r\n";

class FileAccess : public ::testing::TestWithParam<AccessCase> {};

TEST_P(FileAccess, EndsInItsOpenStop) {
  const AccessCase& c = GetParam();
  TempFolder folder;
  folder.copyData("C20.w0d");
  fs::permissions(folder.path(), fs::perms(0755));
  ProgramOptions options;
  if (c.unprivileged) {
    std::string reason = whyUnprivilegedRunFails(&folder);
    if (!reason.empty()) GTEST_SKIP() << reason;
    options.in_child = [] {
      if (::geteuid() == 0 && !becomeUser()) ::_exit(126);
    };
  } else if (c.in_child) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under the sanitizers: their run-time checks need free descriptors "
                    "of their own (a pipe), which this case leaves none of";
#endif
    options.in_child = c.in_child;
  }
  c.prepare(folder);

  ProgramResult run = runProgram(folder.path(), c.input, options);

  EXPECT_EQ(run.status, c.status) << run.err;
  EXPECT_EQ(reportLines(run.err), inFolder(c.report, folder));
  if (c.kept_file != nullptr) {
    EXPECT_EQ(folder.read(c.kept_file), kKept);
  }
  fs::permissions(folder.path(), fs::perms::owner_all, fs::perm_options::add);
}

const std::string kToListing = answers({"C20.w0d", "20", "1", "0"});
void nothing(const TempFolder&) {}

INSTANTIATE_TEST_SUITE_P(
    Faults, FileAccess,
    ::testing::Values(
        AccessCase{"ReplaceTargetThatMayOnlyBeRead", true,
                   [](const TempFolder& f) {
                     f.write("result.txt", kKept);
                     fs::permissions(f / "result.txt", fs::perms(0444));
                   },
                   kToListing, {}, 38,
                   "kavenor: Permission denied\n"
                   "kavenor: severe (38): error during write, unit 12, file {folder}/result.txt\n",
                   "result.txt"},
        AccessCase{"FolderThatMayNotBeWritten", true,
                   [](const TempFolder& f) { fs::permissions(f.path(), fs::perms(0555)); },
                   kToListing, {}, 9,
                   "kavenor: severe (9): permission to access file denied, unit 12, file "
                   "{folder}/result.txt\n"},
        AccessCase{"InputThatMayNotBeRead", true,
                   [](const TempFolder& f) { fs::permissions(f / "C20.w0d", fs::perms(0200)); },
                   kToListing, {}, 9,
                   "kavenor: severe (9): permission to access file denied, unit 10, file "
                   "{folder}/C20.w0d\n"},
        AccessCase{"InputNamesAFolder", false,
                   [](const TempFolder& f) { fs::create_directory(f / "graphs"); },
                   answers({"graphs"}), {}, 30,
                   "kavenor: Is a directory\n"
                   "kavenor: severe (30): open failure, unit 10, file {folder}/graphs\n"},
        AccessCase{"ResultIsAFolder", false,
                   [](const TempFolder& f) { fs::create_directory(f / "result.txt"); },
                   kToListing, {}, 30,
                   "kavenor: Is a directory\n"
                   "kavenor: severe (30): open failure, unit 12, file {folder}/result.txt\n"},
        AccessCase{"PathThroughAMissingFolder", false, nothing, answers({"missing/C20.w0d"}),
                   {}, 29,
                   "kavenor: severe (29): file not found, unit 10, file {folder}/missing/C20.w0d\n"},
        AccessCase{"PathThroughAFile", false, nothing, answers({"C20.w0d/C20.w0d"}), {}, 29,
                   "kavenor: severe (29): file not found, unit 10, file {folder}/C20.w0d/C20.w0d\n"},
        AccessCase{"GraphFileIsTheListing", false,
                   [](const TempFolder& f) { f.write("isomat.txt", kKept); },
                   answers({"isomat.txt", "20", "1", "1"}), {}, 38,
                   "kavenor: the file is this run's own input and is kept as it is\n"
                   "kavenor: severe (38): error during write, unit 11, file {folder}/isomat.txt\n",
                   "isomat.txt"},
        AccessCase{"ResultIsTheListingByALink", false,
                   [](const TempFolder& f) {
                     fs::create_symlink("isomat.txt", f / "result.txt");
                   },
                   answers({"C20.w0d", "20", "1", "1"}), {}, 38,
                   "kavenor: the file is already written by this run\n"
                   "kavenor: severe (38): error during write, unit 12, file {folder}/result.txt\n"},
        AccessCase{"TooManyOpenFilesForTheResult", false, nothing, kToListing, roomForOneFile, 30,
                   "kavenor: severe (30): open failure, unit 12, file {folder}/result.txt\n"},
        AccessCase{"TooManyOpenFilesForTheListing", false, nothing,
                   answers({"C20.w0d", "20", "1", "1"}), roomForOneFile, 30,
                   "kavenor: severe (30): open failure, unit 11, file {folder}/isomat.txt\n"}),
    [](const ::testing::TestParamInfo<AccessCase>& info) { return info.param.name; });

// A standard stream that the shell sent into a file that the run then names
// as an output (`kavenor > result.txt`): the slot is refused before it is
// emptied or written, so the file holds only what the stream wrote.
struct RedirectionCase {
  const char* name;
  const char* redirection;  // the shell's, as a user types it
  std::string input;
  const char* target;       // the file that the stream and the slot share
  int unit;
  bool appended = false;    // the stream adds to what the file held
};

void PrintTo(const RedirectionCase& c, std::ostream* out) { *out << c.name; }

class StreamIntoAnOutput : public ::testing::TestWithParam<RedirectionCase> {};

// The program started by a shell that makes the redirection.
ProgramOptions redirected(const char* redirection) {
  ProgramOptions options;
  options.binary = "/bin/sh";
  options.arguments = {"-c", std::string("exec \"$0\" ") + redirection, KAVENOR_BINARY};
  return options;
}

const std::string kHandMadeResult = "           1  -31.5278640450004     \r\n";

TEST_P(StreamIntoAnOutput, IsRefusedBeforeAnythingIsWritten) {
  const RedirectionCase& c = GetParam();
  TempFolder folder;
  folder.copyData("C20.w0d");
  folder.write("result.txt", kHandMadeResult);
  TempFolder plain;
  plain.copyData("C20.w0d");
  plain.write("result.txt", kHandMadeResult);
  const std::string console = runProgram(plain.path(), c.input).out;

  ProgramResult run = runProgram(folder.path(), c.input, redirected(c.redirection));

  const std::string report = "kavenor: the file is already written by this run\n"
                             "kavenor: severe (38): error during write, unit " +
                             std::to_string(c.unit) + ", file {folder}/" + c.target + "\n";
  EXPECT_EQ(run.status, 38) << run.err;
  const bool error_redirected = std::string(c.redirection).find("2>") != std::string::npos;
  std::string target = folder.read(c.target);
  if (c.appended) {
    ASSERT_TRUE(startsWith(target, kHandMadeResult)) << target;
    target.erase(0, kHandMadeResult.size());
  }
  if (error_redirected) {
    EXPECT_EQ(reportLines(target), inFolder(report, folder));
    EXPECT_TRUE(startsWith(console, run.out)) << run.out;
  } else {
    EXPECT_EQ(reportLines(run.err), inFolder(report, folder));
    // The console up to the question before the refused open, and no record.
    EXPECT_TRUE(startsWith(console, target)) << target;
    EXPECT_TRUE(endsWith(target, "\r\n")) << target;
    EXPECT_EQ(target.find("  -"), std::string::npos) << target;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StreamIntoAnOutput,
    ::testing::Values(
        RedirectionCase{"OutputIntoTheResult", "> result.txt",
                        answers({"C20.w0d", "20", "1", "0", "result.txt", ""}), "result.txt", 12},
        RedirectionCase{"OutputAppendedToTheResult", ">> result.txt",
                        answers({"C20.w0d", "20", "1", "0", "result.txt", ""}), "result.txt", 12,
                        true},
        RedirectionCase{"OutputIntoTheListing", "> isomat.txt",
                        answers({"C20.w0d", "20", "1", "1", "result.txt", ""}), "isomat.txt", 11},
        RedirectionCase{"OutputIntoTheRelation", "> relat.txt",
                        answers({"result.txt", "20", "1", "result.txt", ""}), "relat.txt", 11},
        RedirectionCase{"ErrorIntoTheResult", "2> result.txt",
                        answers({"C20.w0d", "20", "1", "0", "result.txt", ""}), "result.txt", 12},
        RedirectionCase{"ErrorIntoTheRelation", "2> relat.txt",
                        answers({"result.txt", "20", "1", "result.txt", ""}), "relat.txt", 11}),
    [](const ::testing::TestParamInfo<RedirectionCase>& info) { return info.param.name; });

// A stream sent to a device that is also named as an output is no file of
// this run: /dev/null stays usable as both.
TEST(StreamIntoAnOutput, ADeviceMayBeBoth) {
  TempFolder folder;
  folder.copyData("C20.w0d");
  folder.write("other.txt", kHandMadeResult);
  fs::create_symlink("/dev/null", folder / "result.txt");
  ProgramResult run = runProgram(folder.path(),
                                 answers({"C20.w0d", "20", "1", "0", "other.txt", ""}),
                                 redirected("> /dev/null"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace kavenor::testing
