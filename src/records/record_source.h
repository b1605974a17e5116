// Where records come from: the interface of a source of records, one line
// at a time. Its kinds: DescriptorSource (a file), ConsoleInput (standard
// input), and StringSource (text in memory: a resume's kept records, the
// tests).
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

}  // namespace kavenor
