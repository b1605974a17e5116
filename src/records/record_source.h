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

  // The bytes that the next records will be taken from, as far as they are
  // already buffered, from the start of the next record; empty for a source
  // that does not buffer. The byte just past the view is always an LF, so a
  // scan for a line end stops at the view's end at the latest. The view
  // lives until the next call that takes or buffers bytes.
  virtual std::string_view buffered() const { return {"\n", 0}; }
  // Keeps the bytes not yet taken and buffers more after them. False when
  // none could be added: the end of the input, or a source that does not
  // buffer. A failing read is the read stop.
  virtual bool bufferMore() { return false; }
  // Takes the first `count` bytes of buffered(), which must be whole
  // records, each ending in its LF, as if each had been taken by a read.
  virtual void skipBuffered(std::size_t count) { (void)count; }

 protected:
  // Appends the bytes of the next line to `line`, without its LF. Returns
  // false when no byte at all was left.
  virtual bool readLine(std::string& line) = 0;

 private:
  int unit_;
  std::string name_;
  std::string record_;
};

// Reads a file descriptor in blocks of `block_size` bytes (64 KiB unless
// a test asks for small ones); the buffer grows for a longer line.
class DescriptorSource : public RecordSource {
 public:
  static constexpr std::size_t kDefaultBlock = std::size_t{1} << 16;
  DescriptorSource(int fd, int unit, std::string name,
                   std::size_t block_size = kDefaultBlock);

  std::string_view buffered() const override;
  bool bufferMore() override;
  void skipBuffered(std::size_t count) override;

 protected:
  bool readLine(std::string& line) override;

 private:
  int fd_;
  std::size_t block_size_;
  // Bytes begin_ to end_ are not yet taken; buffer_[end_] is an LF kept
  // there for buffered().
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

  std::string_view buffered() const override;
  void skipBuffered(std::size_t count) override;

 protected:
  bool readLine(std::string& line) override;

 private:
  std::string text_;  // the text and an LF after it, for buffered()
  std::size_t size_;  // the length of the text
  std::size_t position_ = 0;
};

}  // namespace kavenor
