// The one reporting layer: every line begins with the program's tag, and a
// stop or an interrupt is followed by the listing of active routines.
#include "runtime/report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "records/run_stop.h"

namespace kavenor {
namespace {

// What `action` writes to standard error (a file for the time of it; not
// a terminal, so file names are shown as they are).
std::string standardErrorOf(const std::function<void()>& action) {
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  const int saved = ::dup(STDERR_FILENO);
  ::dup2(::fileno(file), STDERR_FILENO);
  action();
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  std::string text;
  std::rewind(file);
  for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(file);
  return text;
}

// The tag is the process's: each test sets its own and puts the default back.
class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override { setReportTag("kavenor-test"); }
  void TearDown() override { setReportTag("kavenor"); }
};

TEST_F(ReportTest, PlainLinesAndUsageErrorsBeginWithTheTag) {
  EXPECT_EQ(standardErrorOf([] { reportLine("compute rank 2 did not report"); }),
            "kavenor-test: compute rank 2 did not report\n");
  EXPECT_EQ(standardErrorOf([] { reportUsageError("no file given"); }),
            "kavenor-test: no file given\nTry 'kavenor-test --help' for the usage.\n");
}

TEST_F(ReportTest, StopIsItsSystemLineAndReportLineThenTheListing) {
  const RunStop stop(StopCode::kOpenFailure, "", StopPlace{10, "/home/user/adir"},
                     "Is a directory");
  const std::string err = standardErrorOf([&] { reportStop(stop); });
  EXPECT_EQ(err.rfind("kavenor-test: Is a directory\n"
                      "kavenor-test: severe (30): open failure, unit 10, file /home/user/adir\n"
                      "module  ",
                      0),
            0u)
      << err;
}

TEST_F(ReportTest, InterruptIsItsReportLineThenTheListing) {
  const std::string err = standardErrorOf([] { reportInterrupt(200, "control-C"); });
  EXPECT_EQ(err.rfind("kavenor-test: error (200): program aborting due to control-C event\n"
                      "module  ",
                      0),
            0u)
      << err;
}

}  // namespace
}  // namespace kavenor
