#include "exact/relation_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/pairing_output.h"
#include "exact/input_file.h"
#include "records/descriptor_sink.h"
#include "records/record_sink.h"
#include "records/run_stop.h"

namespace kavenor::exact {

namespace {

constexpr int kRelationUnit = 11;
constexpr std::size_t kFlushBytes = std::size_t{1} << 20;

// Collects records and hands them to the file a megabyte at a time.
// Lifetime: within one writing; `flush` hands over the rest.
class BufferedFileSink : public RecordSink {
 public:
  BufferedFileSink(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  void flush() {
    if (!buffer_.empty()) writeAllOrStop(fd_, buffer_, kRelationUnit, name_);
    buffer_.clear();
  }

 protected:
  void emit(std::string_view bytes) override {
    buffer_.append(bytes);
    if (buffer_.size() >= kFlushBytes) flush();
  }

 private:
  int fd_;
  std::string name_;
  std::string buffer_;
};

// Takes the console's records of the pairing and drops them.
class DroppingSink : public RecordSink {
 protected:
  void emit(std::string_view) override {}
};

bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

}  // namespace

void writeRelationFile(const std::string& name, const ExactPairing& pairing,
                       const std::vector<std::string>& keep) {
  for (const std::string& input : keep) {
    if (input != "-" && sameFile(name, input)) {
      throw InputRefusal(name + ": is a file this run reads; not replaced");
    }
  }
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw InputRefusal(name + ": cannot write it: " + std::strerror(errno));
  try {
    BufferedFileSink relation(fd, name);
    DroppingSink console;
    writePairing(pairing.pairing, console, relation);
    relation.flush();
  } catch (const RunStop& stop) {
    ::close(fd);
    throw InputRefusal(name + ": cannot write it: " +
                       (stop.systemText().empty() ? stop.message() : stop.systemText()));
  }
  if (::close(fd) != 0) throw InputRefusal(name + ": cannot close it: " + std::strerror(errno));
}

}  // namespace kavenor::exact
