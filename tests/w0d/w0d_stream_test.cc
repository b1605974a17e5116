// kavenor-w0d streams: its text leaves while the input is still open, and
// an input many times larger than its memory passes through.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "support/text_compare.h"
#include "w0d/w0d_support.h"

namespace kavenor::testing {
namespace {

constexpr std::size_t kTextHeader = 24;
constexpr std::size_t kPlanarHeader = 15;
constexpr std::size_t kC60Isomer = 16 * 60 + 2;

TEST(W0dStream, TextLeavesWhileTheInputIsStillOpen) {
  TempFolder folder;
  bool seen_while_open = false;
  ProgramOptions options;
  options.binary = KAVENOR_W0D_BINARY;
  // Standard input stays open until the first isomer's end is seen; a
  // converter that kept its text to the end of the input would time out.
  options.timeout = std::chrono::seconds(30);
  options.signal_after_output = "\n0\n";
  options.when_output_seen = [&](pid_t program) {
    seen_while_open = true;
    ::kill(program, SIGTERM);
  };
  const ProgramResult r = runProgram(folder.path(), planarFile("C60.pc"), options);
  EXPECT_TRUE(seen_while_open);
  EXPECT_EQ(r.status, 128 + SIGTERM);
  EXPECT_EQ(r.err, "kavenor-w0d: interrupted by signal 15\n");
  // What left is the shipped file's beginning (the signal may end the
  // program inside a write to the pipe, so not always at an isomer's end).
  ASSERT_GT(r.out.size(), kTextHeader + kC60Isomer);
  EXPECT_TRUE(sameBytes("the text", shippedGraphFile("C60.w0d").substr(0, r.out.size()), r.out));
}

// Many times the memory the program may have passes through it.
TEST(W0dStream, AnInputLargerThanItsMemoryPasses_with_little_memory) {
  constexpr int kCopies = 60;              // 26 MB of planar code, 105 MB of text
  constexpr rlim_t kAddressSpace = 48 << 20;
  const std::string planar = planarFile("C60.pc");
  const std::string text = shippedGraphFile("C60.w0d");
  std::string input = planar.substr(0, kPlanarHeader);
  std::string expected = text.substr(0, kTextHeader);
  for (int copy = 0; copy < kCopies; ++copy) {
    input += planar.substr(kPlanarHeader);
    expected += text.substr(kTextHeader);
  }
  TempFolder folder;
  ProgramOptions options;
  options.binary = KAVENOR_W0D_BINARY;
  options.in_child = [] {
    const rlimit limit{kAddressSpace, kAddressSpace};
    setrlimit(RLIMIT_AS, &limit);
  };
  const ProgramResult r = runProgram(folder.path(), input, options);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "kavenor-w0d: " + std::to_string(1812 * kCopies) + " graphs of 60 vertices\n");
  EXPECT_EQ(r.out.size(), expected.size());
  EXPECT_TRUE(r.out == expected);
}

}  // namespace
}  // namespace kavenor::testing
