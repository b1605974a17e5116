// kavenor-margin interrupted while its plot script draws: the real signal,
// sent by pid to the process group or to kavenor-margin alone, at default
// dispositions. Both processes end, the temporary CSV is removed, no
// picture (whole or half written) is left, and the exit status is the
// interrupt's.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace kavenor::testing {
namespace {

// The first child of `parent` whose command line names the plot script,
// waited for up to 20 s; 0 when none appeared.
pid_t plotScriptOf(pid_t parent) {
  const std::string children =
      "/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children";
  for (int tries = 0; tries < 2000; ++tries) {
    std::ifstream list(children);
    for (pid_t child; list >> child;) {
      std::ifstream command("/proc/" + std::to_string(child) + "/cmdline");
      const std::string text((std::istreambuf_iterator<char>(command)), {});
      if (text.find("margin_plot.py") != std::string::npos) return child;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

bool processGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// The folders tmp/ (for TMPDIR) and out/ (for the picture), and big.txt:
// enough Fingerprints (random, from `seed`) that the script is still
// drawing when a signal comes.
void prepareLongDrawing(const TempFolder& folder, unsigned seed) {
  std::filesystem::create_directory(folder / "tmp");
  std::filesystem::create_directory(folder / "out");
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> value(-60.0, 60.0);
  std::string list;
  for (int k = 1; k <= 300000; ++k) list += std::to_string(k) + " " + std::to_string(value(random)) + "\n";
  folder.write("big.txt", list);
}

struct InterruptCase {
  std::string name;
  int signal;
  bool to_group;  // to the process group, as the interrupt key sends it
  int status;
  friend void PrintTo(const InterruptCase& c, std::ostream* os) { *os << c.name; }
};

class MarginInterrupt : public ::testing::TestWithParam<InterruptCase> {};

TEST_P(MarginInterrupt, EndsBothLeavesNoFiles) {
  const InterruptCase& c = GetParam();
  TempFolder folder;
  prepareLongDrawing(folder, 7);
  const std::string temporary = (folder / "tmp").string();

  pid_t script = 0;
  ProgramOptions options;
  options.binary = KAVENOR_MARGIN_BINARY;
  options.arguments = {"--plot", "out/gaps.png", "big.txt"};
  options.in_child = [&temporary] {
    ::setpgid(0, 0);
    ::setenv("TMPDIR", temporary.c_str(), 1);
  };
  options.signal_after_output = "verdict:";
  options.when_output_seen = [&](pid_t margin) {
    script = plotScriptOf(margin);
    // Let the script get into its work (matplotlib loading, the CSV read).
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(c.to_group ? -margin : margin, c.signal);
  };
  const ProgramResult r = runProgram(folder.path(), "", options);

  ASSERT_NE(script, 0) << "the plot script was not seen running";
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_NE(r.err.find("kavenor-margin: interrupted by signal " + std::to_string(c.signal) +
                       ": no picture\n"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(processGone(script)) << "the plot script outlived kavenor-margin";
  EXPECT_TRUE(std::filesystem::is_empty(folder / "tmp")) << "the temporary CSV is left";
  EXPECT_TRUE(std::filesystem::is_empty(folder / "out")) << "a picture is left";
}

INSTANTIATE_TEST_SUITE_P(
    Signals, MarginInterrupt,
    ::testing::Values(InterruptCase{"interrupt_to_the_process_group", SIGINT, true, 130},
                      InterruptCase{"interrupt_to_kavenor_margin_alone", SIGINT, false, 130},
                      InterruptCase{"terminate_to_kavenor_margin_alone", SIGTERM, false, 143},
                      InterruptCase{"hangup_to_the_process_group", SIGHUP, true, 129}),
    [](const auto& info) { return info.param.name; });

// Not interrupted, the same run leaves the picture and nothing else.
TEST(MarginInterrupt, UninterruptedRunLeavesOnlyThePicture) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "tmp");
  std::filesystem::create_directory(folder / "out");
  folder.write("small.txt", "1 2.5\n2 3.5\n3 -1\n");
  const std::string temporary = (folder / "tmp").string();
  ProgramOptions options;
  options.binary = KAVENOR_MARGIN_BINARY;
  options.arguments = {"--plot", "out/gaps.png", "small.txt"};
  options.in_child = [&temporary] { ::setenv("TMPDIR", temporary.c_str(), 1); };
  const ProgramResult r = runProgram(folder.path(), "", options);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::is_empty(folder / "tmp"));
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "out")) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"gaps.png"});
}

// Waits up to 10 s for `pid` to be gone; whether it went.
bool goneWithin10s(pid_t pid) {
  for (int tries = 0; tries < 1000 && !processGone(pid); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return processGone(pid);
}

// The same long drawing, and a signal sent to kavenor-margin alone that it
// cannot handle or ignores: what it leaves and how it ends.
struct DrawingRun {
  ProgramResult result;
  pid_t script = 0;
  bool script_gone = false;
};

DrawingRun drawAndSignal(const TempFolder& folder, int signal) {
  prepareLongDrawing(folder, 11);
  const std::string temporary = (folder / "tmp").string();
  DrawingRun run;
  ProgramOptions options;
  options.binary = KAVENOR_MARGIN_BINARY;
  options.arguments = {"--plot", "out/gaps.png", "big.txt"};
  options.in_child = [&temporary] { ::setenv("TMPDIR", temporary.c_str(), 1); };
  options.signal_after_output = "verdict:";
  options.when_output_seen = [&](pid_t margin) {
    run.script = plotScriptOf(margin);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(margin, signal);
  };
  run.result = runProgram(folder.path(), "", options);
  run.script_gone = run.script != 0 && goneWithin10s(run.script);
  return run;
}

// Killed outright, kavenor-margin takes its script with it and leaves
// neither the data file nor a picture, whole or in part.
TEST(MarginInterrupt, KilledItLeavesNoScriptAndNoFiles) {
  TempFolder folder;
  const DrawingRun run = drawAndSignal(folder, SIGKILL);
  ASSERT_NE(run.script, 0) << "the plot script was not seen running";
  EXPECT_EQ(run.result.signal, SIGKILL);
  EXPECT_TRUE(run.script_gone) << "the plot script outlived kavenor-margin";
  EXPECT_TRUE(std::filesystem::is_empty(folder / "tmp")) << "the temporary CSV is left";
  EXPECT_TRUE(std::filesystem::is_empty(folder / "out")) << "a picture is left";
}

// A progress request while drawing ends neither the command nor its script.
TEST(MarginInterrupt, AProgressRequestChangesNothing) {
  TempFolder folder;
  const DrawingRun run = drawAndSignal(folder, SIGUSR1);
  ASSERT_NE(run.script, 0) << "the plot script was not seen running";
  EXPECT_EQ(run.result.signal, 0);
  // The verdict on these values (written with six decimals, many agree).
  EXPECT_EQ(run.result.status, 1) << run.result.err;
  EXPECT_EQ(run.result.err.find("no picture"), std::string::npos) << run.result.err;
  EXPECT_TRUE(run.result.out.ends_with("\npicture: out/gaps.png\n"));
  EXPECT_TRUE(folder.exists("out/gaps.png"));
  EXPECT_TRUE(std::filesystem::is_empty(folder / "tmp"));
}

}  // namespace
}  // namespace kavenor::testing
