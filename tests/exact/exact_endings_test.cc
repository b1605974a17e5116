// How kavenor-exact ends when it is stopped from outside, with the real
// signal sent by pid at default dispositions and the real file-size limit:
// the relation file is either the earlier one, untouched, or the whole new
// one; nothing else is left (its temporary copy of standard input neither);
// the status says what happened.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "isomer_code/isomer_fixtures.h"
#include "support/program_run.h"
#include "support/started_program.h"
#include "support/temp_folder.h"

namespace kavenor::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kEarlier = "an earlier relation file\r\n";

// The C80 set's text, unpacked once.
const std::string& c80() {
  static const std::string text = completeSetText("C80");
  return text;
}

// The relation file of C80 with itself, made once.
const std::string& c80Relation() {
  static const std::string relation = [] {
    TempFolder folder;
    folder.write("C80.w0d", c80());
    ProgramOptions options;
    options.binary = KAVENOR_EXACT_BINARY;
    options.arguments = {"C80.w0d", "C80.w0d"};
    const ProgramResult r = runProgram(folder.path(), "", options);
    EXPECT_EQ(r.status, 0) << r.err;
    return folder.read("relat-exact.txt");
  }();
  return relation;
}

// One pairing of C80 from standard input, uninterrupted: how long it takes
// on this machine now.
std::chrono::microseconds pairingTime(const TempFolder& folder) {
  const auto start = std::chrono::steady_clock::now();
  StartedProgram exact(folder.path(), KAVENOR_EXACT_BINARY, {"-o", "timed.txt", "-", "C80.w0d"});
  EXPECT_TRUE(exact.feed(c80()));
  EXPECT_EQ(exact.wait().status, 0);
  fs::remove(folder / "timed.txt");
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               start);
}

// SIGTERM, SIGINT, SIGHUP and SIGKILL at random moments of a C80 pairing,
// spread over the time one takes here (reading, pairing, writing the
// 830 kB relation file): each run leaves the earlier relation file or the
// whole new one, and nothing else.
TEST(ExactEndings, ASignalAtAnyMomentLeavesTheEarlierOrTheWholeRelationFile) {
  const std::string& whole = c80Relation();
  TempFolder folder;
  folder.write("C80.w0d", c80());
  fs::create_directory(folder / "tmp");
  const std::string temporary = (folder / "tmp").string();
  std::mt19937 random(28);
  std::uniform_int_distribution<long> delay_us(0, pairingTime(folder).count() * 11 / 10);
  const int signals[] = {SIGTERM, SIGINT, SIGHUP, SIGKILL};
  int interrupted = 0;
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kRuns = 2;  // a C80 pairing takes seconds there
#else
  constexpr int kRuns = 16;
#endif
  for (int run = 0; run < kRuns; ++run) {
    const int signal = signals[run % 4];
    const long delay = delay_us(random);
    SCOPED_TRACE("run " + std::to_string(run) + ": signal " + std::to_string(signal) + " after " +
                 std::to_string(delay) + " us");
    folder.write("relat-exact.txt", kEarlier);
    StartedProgram exact(folder.path(), KAVENOR_EXACT_BINARY, {"-", "C80.w0d"},
                         [temporary] { ::setenv("TMPDIR", temporary.c_str(), 1); });
    // Standard input a pipe: its copy goes to the temporary folder.
    ASSERT_TRUE(exact.feed(c80()));
    exact.closeInput();
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    ::kill(exact.pid(), signal);
    const ProgramResult r = exact.wait();
    const bool ended_by_it = r.signal == signal || r.status == 128 + signal;
    if (ended_by_it) ++interrupted;
    EXPECT_TRUE(ended_by_it || r.status == 0) << r.err;
    if (r.status == 128 + signal) {
      EXPECT_TRUE(r.err.ends_with("kavenor-exact: interrupted by signal " +
                                  std::to_string(signal) + "\n"))
          << r.err;
    }
    const std::string left = folder.read("relat-exact.txt");
    EXPECT_TRUE(left == kEarlier || left == whole) << left.size() << " bytes left";
    if (r.status == 0) {
      EXPECT_TRUE(left == whole);
    }
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"C80.w0d", "relat-exact.txt", "tmp"}));
    EXPECT_TRUE(fs::is_empty(folder / "tmp"));
  }
  EXPECT_GT(interrupted, 0) << "no run was interrupted";
}

// Started with SIGUSR1 sent during the run, kavenor-exact goes on to its
// whole relation file: a progress request is ignored, never an ending.
TEST(ExactEndings, AProgressRequestIsIgnored) {
  TempFolder folder;
  folder.write("C80.w0d", c80());
  StartedProgram exact(folder.path(), KAVENOR_EXACT_BINARY, {"-", "C80.w0d"});
  const std::string& text = c80();
  ASSERT_TRUE(exact.feed(text.substr(0, text.size() / 2)));
  ::kill(exact.pid(), SIGUSR1);
  ASSERT_TRUE(exact.feed(text.substr(text.size() / 2)));
  const ProgramResult r = exact.wait();
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(folder.read("relat-exact.txt") == c80Relation());
}

// Under a real file-size limit: a relation file beyond it, or a temporary
// copy of standard input beyond it, is the write failure it is (status 2,
// "File too large"), not a death by SIGXFSZ; the earlier relation file is
// kept and no torn file is left.
TEST(ExactEndings, AFileSizeLimitIsAWriteFailureThatKeepsTheEarlierFile) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    bool from_pipe;
    std::string report;
  } cases[] = {
      {"the relation file", {"C80.w0d", "C80.w0d"}, false,
       "kavenor-exact: cannot write relat-exact.txt: File too large\n"},
      {"the copy of standard input", {"-", "C80.w0d"}, true,
       "kavenor-exact: standard input: cannot write its temporary copy in "},
  };
  constexpr rlim_t kLimit = 100000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.write("C80.w0d", c80());
    folder.write("relat-exact.txt", kEarlier);
    fs::create_directory(folder / "tmp");
    const std::string temporary = (folder / "tmp").string();
    ProgramOptions options;
    options.binary = KAVENOR_EXACT_BINARY;
    options.arguments = c.arguments;
    options.in_child = [temporary] {
      ::setenv("TMPDIR", temporary.c_str(), 1);
      const rlimit limit{kLimit, kLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    const ProgramResult r =
        runProgram(folder.path(), c.from_pipe ? c80() : "", options);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(c.report), std::string::npos) << r.err;
    if (c.from_pipe) {
      EXPECT_NE(r.err.find(temporary + " (the folder TMPDIR names): File too large\n"),
                std::string::npos)
          << r.err;
    }
    EXPECT_EQ(folder.read("relat-exact.txt"), kEarlier);
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"C80.w0d", "relat-exact.txt", "tmp"}));
    EXPECT_TRUE(fs::is_empty(folder / "tmp"));
  }
}

}  // namespace
}  // namespace kavenor::testing
