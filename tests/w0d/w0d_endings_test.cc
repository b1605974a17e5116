// How kavenor-w0d ends when it is stopped from outside, with the real
// signal sent by pid at default dispositions and the real address-space
// limit: the file of -o is replaced only by a whole text, the earlier one
// is kept, nothing else is left, and the status says what happened.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/started_program.h"
#include "support/text_compare.h"
#include "w0d/w0d_support.h"

namespace kavenor::testing {
namespace {

constexpr std::size_t kPlanarHeader = 15;  // ">>planar_code<<"
constexpr std::size_t kTextHeader = 24;    // ">>writegraph0d planar<<\n"
constexpr const char* kEarlier = "the earlier text\n";

// The C60 planar code `copies` times over, under one header.
std::string c60Copies(int copies) {
  const std::string planar = planarFile("C60.pc");
  std::string input = planar.substr(0, kPlanarHeader);
  for (int copy = 0; copy < copies; ++copy) input += planar.substr(kPlanarHeader);
  return input;
}

struct EndingSignal {
  const char* name;
  int signal;
};

class W0dSignal : public ::testing::TestWithParam<EndingSignal> {};

// The signal comes while the conversion waits for more of its input: ten
// copies of C60 were taken through the pipe, more are to come.
TEST_P(W0dSignal, EndsWithItsStatusAndKeepsTheEarlierFile) {
  const EndingSignal& c = GetParam();
  TempFolder folder;
  folder.write("C60.w0d", kEarlier);
  StartedProgram w0d(folder.path(), KAVENOR_W0D_BINARY, {"-o", "C60.w0d"});
  ASSERT_TRUE(w0d.feed(c60Copies(10)));
  ::kill(w0d.pid(), c.signal);
  const ProgramResult r = w0d.wait();
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 128 + c.signal);
  EXPECT_EQ(r.err, "kavenor-w0d: interrupted by signal " + std::to_string(c.signal) + "\n");
  EXPECT_EQ(folder.read("C60.w0d"), kEarlier);
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"C60.w0d"});
}

INSTANTIATE_TEST_SUITE_P(Signals, W0dSignal,
                         ::testing::Values(EndingSignal{"terminate", SIGTERM},
                                           EndingSignal{"interrupt", SIGINT},
                                           EndingSignal{"hangup", SIGHUP},
                                           EndingSignal{"cpu_time_limit", SIGXCPU}),
                         [](const auto& info) { return std::string(info.param.name); });

// Started with SIGHUP ignored (nohup), the command keeps it ignored.
TEST(W0dSignal, AHangupIgnoredAtTheStartStaysIgnored) {
  TempFolder folder;
  StartedProgram w0d(folder.path(), KAVENOR_W0D_BINARY, {"-o", "C60.w0d"},
                     [] { ::signal(SIGHUP, SIG_IGN); });
  ASSERT_TRUE(w0d.feed(c60Copies(2)));
  ::kill(w0d.pid(), SIGHUP);
  ASSERT_TRUE(w0d.feed(c60Copies(1).substr(kPlanarHeader)));
  const ProgramResult r = w0d.wait();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "kavenor-w0d: 5436 graphs of 60 vertices\n");
  EXPECT_EQ(folder.read("C60.w0d").size(), kTextHeader + 3 * (shippedGraphFile("C60.w0d").size() - kTextHeader));
}

// A progress request answers with a line and the conversion goes on to
// its whole text.
TEST(W0dSignal, AProgressRequestGivesALineAndChangesNothingElse) {
  TempFolder folder;
  StartedProgram w0d(folder.path(), KAVENOR_W0D_BINARY, {"-o", "C60.w0d"});
  ASSERT_TRUE(w0d.feed(c60Copies(4)));
  ::kill(w0d.pid(), SIGUSR1);
  const std::string more = c60Copies(4).substr(kPlanarHeader);
  ASSERT_TRUE(w0d.feed(more));
  const ProgramResult r = w0d.wait();
  EXPECT_EQ(r.status, 0) << r.err;
  // The line comes with the next graph converted after the request: within
  // the second half (the first was taken before it was sent, read ahead
  // perhaps but not all converted).
  const std::string line = "kavenor-w0d: ";
  ASSERT_TRUE(r.err.ends_with("kavenor-w0d: 14496 graphs of 60 vertices\n")) << r.err;
  const std::size_t first = r.err.find(" graphs converted so far\n");
  ASSERT_NE(first, std::string::npos) << r.err;
  EXPECT_EQ(r.err.rfind(line, 0), 0u);
  const long so_far = std::stol(r.err.substr(line.size(), first - line.size()));
  EXPECT_GT(so_far, 0);
  EXPECT_LE(so_far, 8 * 1812);
  const std::string text = shippedGraphFile("C60.w0d");
  EXPECT_EQ(folder.read("C60.w0d").size(), kTextHeader + 8 * (text.size() - kTextHeader));
}

// At limits of the address space so small that the conversion's buffers do
// not fit, the command ends with the memory line and status 2, leaves no
// output (not even an empty one), and never aborts. A limit at which the
// system's loader cannot even map the libraries (status 127 before the
// program runs) proves nothing and is passed over. (The name ends in
// with_little_memory, which the sanitizer preset leaves out.)
TEST(W0dLimits, ASmallAddressSpaceIsAClearStop_with_little_memory) {
  const std::string input = c60Copies(1);
  const std::string text = shippedGraphFile("C60.w0d");
  int stopped = 0;
  for (const rlim_t kilobytes : {5800, 6000, 6200, 6400, 6600, 6800, 7000}) {
    SCOPED_TRACE(std::to_string(kilobytes) + " kB");
    TempFolder folder;
    folder.write("C60.pc", input);
    ProgramOptions options;
    options.binary = KAVENOR_W0D_BINARY;
    options.arguments = {"-o", "C60.w0d", "C60.pc"};
    options.in_child = [kilobytes] {
      const rlimit limit{kilobytes * 1024, kilobytes * 1024};
      setrlimit(RLIMIT_AS, &limit);
    };
    const ProgramResult r = runProgram(folder.path(), "", options);
    ASSERT_EQ(r.signal, 0) << "killed: " << r.err;
    if (r.status == 127 && r.err.find("error while loading shared libraries") != std::string::npos) {
      continue;
    }
    if (r.status == 0) {
      EXPECT_TRUE(sameBytes("C60.w0d", text, folder.read("C60.w0d")));
      continue;
    }
    ++stopped;
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_TRUE(r.err.starts_with("kavenor-w0d: out of memory: the address space "))
        << r.err;
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"C60.pc"});
  }
  EXPECT_GT(stopped, 0) << "no limit was small enough to stop the conversion";
}

}  // namespace
}  // namespace kavenor::testing
