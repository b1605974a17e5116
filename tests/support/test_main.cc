// The main of every test program: GoogleTest's, and under ctest a record
// of each skipped test with the reason it gave, for ctest's report after
// the run (report-skipped.sh), since ctest itself shows a skipped test
// only as "Skipped".
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace {

// Appends "ROOM.Suite.Case: reason" for every skipped test to the file
// KAVENOR_SKIP_LOG names, one write per line (O_APPEND), so that test
// programs running at the same time do not mix their lines. ROOM is
// KAVENOR_TEST_ROOM, which ctest sets, as the test names' prefix.
class SkipRecorder : public ::testing::EmptyTestEventListener {
 public:
  SkipRecorder(std::string room, std::string log) : room_(std::move(room)), log_(std::move(log)) {}

 private:
  void OnTestStart(const ::testing::TestInfo&) override { reason_.clear(); }

  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    if (result.skipped()) reason_ = result.message();
  }

  void OnTestEnd(const ::testing::TestInfo& test) override {
    if (!test.result()->Skipped()) return;
    std::string line = room_ + "." + test.test_suite_name() + "." + test.name() + ": ";
    std::string reason = reason_.empty() ? "no reason given" : reason_;
    // The scopes that SCOPED_TRACE adds to the message are not the reason.
    reason = reason.substr(0, reason.find("\nGoogle Test trace:"));
    for (char& c : reason) {
      if (c == '\n') c = ' ';
    }
    line += reason + "\n";
    const int fd = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
  }

  std::string room_;
  std::string log_;
  std::string reason_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const char* room = std::getenv("KAVENOR_TEST_ROOM");
  if (room != nullptr && *room != '\0') {
    ::testing::UnitTest::GetInstance()->listeners().Append(
        new SkipRecorder(room, KAVENOR_SKIP_LOG));
  }
  return RUN_ALL_TESTS();
}
