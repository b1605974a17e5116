// Resuming a C80 job with the listing on after its first run was ended in
// each way a batch job ends (SIGKILL, SIGTERM, a file-size limit), at a
// random moment: the finished files are byte for byte those of an
// uninterrupted run, and the console shows the records computed after the
// resume.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>

#include "faults/c80_job.h"

namespace kavenor::testing {
namespace {

// Holds when the two files have the same bytes, compared piece by piece.
::testing::AssertionResult sameFile(const std::filesystem::path& a,
                                    const std::filesystem::path& b) {
  std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
  if (!first || !second) return ::testing::AssertionFailure() << a << " or " << b << " is missing";
  std::string x(1 << 20, '\0'), y(1 << 20, '\0');
  for (std::uint64_t at = 0;; at += x.size()) {
    first.read(x.data(), static_cast<std::streamsize>(x.size()));
    second.read(y.data(), static_cast<std::streamsize>(y.size()));
    if (first.gcount() != second.gcount() ||
        x.compare(0, static_cast<std::size_t>(first.gcount()), y, 0,
                  static_cast<std::size_t>(first.gcount())) != 0) {
      return ::testing::AssertionFailure() << a.filename() << " differs within bytes " << at
                                           << " to " << at + x.size();
    }
    if (first.gcount() == 0) return ::testing::AssertionSuccess();
  }
}

// How the first run ends, at a moment drawn from `random`.
struct Ending {
  const char* label;
  void (*prepare)(ProgramOptions& options, std::mt19937& random);
};

void signalAtRandomRecord(ProgramOptions& options, std::mt19937& random, int signal) {
  options.signal_after_output = recordShown(std::uniform_int_distribution<int>(1, 6000)(random));
  options.signal_to_send = signal;
}

const Ending kEndings[] = {
    {"SIGKILL",
     [](ProgramOptions& options, std::mt19937& random) {
       signalAtRandomRecord(options, random, SIGKILL);
     }},
    {"SIGTERM",
     [](ProgramOptions& options, std::mt19937& random) {
       signalAtRandomRecord(options, random, SIGTERM);
     }},
    {"file-size limit",
     [](ProgramOptions& options, std::mt19937& random) {
       const rlim_t bytes = std::uniform_int_distribution<rlim_t>(1 << 20, 40 << 20)(random);
       options.in_child = [bytes] {
         rlimit limit{bytes, bytes};
         ::setrlimit(RLIMIT_FSIZE, &limit);
       };
     }},
};

TEST(Resume, FinishesAStoppedJobAsAnUninterruptedRun) {
  const C80Job& job = c80Job();
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  for (const Ending& ending : kEndings) {
    SCOPED_TRACE(ending.label);
    TempFolder folder;
    job.copyGraphTo(folder);
    ProgramOptions first_options;
    ending.prepare(first_options, random);
    ProgramResult first = runProgram(folder.path(), c80Answers(), first_options);
    ASSERT_NE(first.status, 0) << "the first run was not stopped";
    const std::size_t kept =
        std::min(std::filesystem::file_size(folder / "result.txt") / kRecordLength,
                 std::filesystem::file_size(folder / "isomat.txt") / kC80BlockLength);
    ASSERT_LT(kept, static_cast<std::size_t>(kC80Isomers));

    ProgramOptions resume_options;
    resume_options.arguments = {"--resume"};
    ProgramResult resumed = runProgram(folder.path(), c80Answers(), resume_options);

    EXPECT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_EQ(resumed.err, "");
    for (const char* file : {"result.txt", "isomat.txt", "relat.txt"}) {
      EXPECT_TRUE(sameFile(folder / file, job.folder / file)) << "after " << kept << " isomers";
    }
    std::string console = job.console;
    console.erase(console.find(job.result.substr(0, kept * kRecordLength)), kept * kRecordLength);
    EXPECT_TRUE(console == resumed.out) << "the console shows the isomers from " << kept + 1;
  }
}

// Another graph file with the same answers: the first isomer computed again
// differs, the resume is refused and the files stay as they were.
TEST(Resume, AgainstAnotherGraphFileIsRefused) {
  const C80Job& job = c80Job();
  TempFolder folder;
  // The same isomers from the second one on: only isomer 1 is another.
  std::string other = job.graph;
  const std::size_t second = other.find("\n0\n") + 3;
  const std::size_t third = other.find("\n0\n", second) + 3;
  other.replace(other.find('\n') + 1, second - other.find('\n') - 1,
                other.substr(second, third - second));
  folder.write(kC80Graph, other);
  folder.write("result.txt", job.result.substr(0, 500 * kRecordLength));
  const std::string listing = job.block(1) + job.block(2);
  folder.write("isomat.txt", listing);
  ProgramOptions options;
  options.arguments = {"--resume"};
  ProgramResult run = runProgram(folder.path(), c80Answers(), options);
  EXPECT_EQ(run.status, 184);
  EXPECT_EQ(reportLines(run.err),
            "kavenor: the file does not belong to this graph file: isomer 1 computed again "
            "differs from the file's, so the files are kept as they are\n"
            "kavenor: severe (184): resume refused, unit 12, file " +
                (folder / "result.txt").string() + "\n");
  EXPECT_EQ(folder.read("result.txt"), job.result.substr(0, 500 * kRecordLength));
  EXPECT_EQ(folder.read("isomat.txt"), listing);
  EXPECT_FALSE(folder.exists("relat.txt"));
}

}  // namespace
}  // namespace kavenor::testing
