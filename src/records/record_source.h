// Where records come from: standard input or a file, one line at a time.
#pragma once

#include <string>
#include <string_view>

namespace kavenor {

// How the carriage returns at the end of a record are dropped.
enum class Framing {
  kFreeForm,     // every CR before the LF is dropped
  kFixedLayout,  // one CR before the LF is dropped
};

class RecordSource {
 public:
  RecordSource(int unit, std::string name);
  virtual ~RecordSource() = default;

  // Takes the next record, without its line end. A source with no bytes
  // left, or a record that is the single byte SUB, is the end-of-file stop;
  // a failing read is the read stop. The view lives until the next call.
  std::string_view takeRecord(Framing framing);

  int unit() const { return unit_; }
  const std::string& name() const { return name_; }

 protected:
  // Appends the bytes of the next line to `line`, without its LF. Returns
  // false when no byte at all was left.
  virtual bool readLine(std::string& line) = 0;

 private:
  int unit_;
  std::string name_;
  std::string record_;
};

// Reads a file descriptor in large blocks.
class DescriptorSource : public RecordSource {
 public:
  DescriptorSource(int fd, int unit, std::string name);

 protected:
  bool readLine(std::string& line) override;

 private:
  bool refill();

  int fd_;
  std::string buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool at_end_ = false;
};

// Reads standard input without taking any byte past the LF of the line
// used, so that whatever reads standard input next finds the lines after it.
class ConsoleInput : public RecordSource {
 public:
  ConsoleInput(int fd, int unit, std::string name);

 protected:
  bool readLine(std::string& line) override;

 private:
  bool readLineSeekable(std::string& line);
  bool readLineByteWise(std::string& line);

  int fd_;
  bool seekable_;
};

// A source over text in memory, for tests; its stops name `unit` and `name`.
class StringSource : public RecordSource {
 public:
  explicit StringSource(std::string text, int unit = 0,
                        std::string name = "memory");

 protected:
  bool readLine(std::string& line) override;

 private:
  std::string text_;
  std::size_t position_ = 0;
};

}  // namespace kavenor
