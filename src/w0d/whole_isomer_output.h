// The converter's output: text gathered in a buffer and written in large
// pieces, each ending after a whole isomer, so that the output of a run
// that stops ends after the last whole isomer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kavenor {

// A write of the output failed; `what` says why (the system's reason).
struct OutputError {
  std::string what;
};

// Writes to an open descriptor, which the caller keeps open while the
// output is used and closes after. A piece goes out once `piece` bytes are
// gathered. When a write fails part-way and the descriptor is a regular
// file, the file is cut back to the end of the last whole isomer that
// reached it before OutputError is thrown (what the file held before this
// output's text stays, also when it is open for appending); on a pipe,
// what reached the reader cannot be taken back.
class WholeIsomerOutput {
 public:
  explicit WholeIsomerOutput(int descriptor, std::size_t piece = 1 << 18);

  // Room for `bytes` more at the end of the gathered text.
  char* room(std::size_t bytes);
  // The text up to `end` (inside the last room()) is whole: one or more
  // isomers, or the header. Writes a piece when enough is gathered.
  void wholeUpTo(const char* end);
  // Writes everything gathered.
  void flush();

  // Bytes written to the descriptor so far.
  std::uint64_t written() const { return written_; }

 private:
  void cutBack(std::size_t reached);

  int descriptor_;
  std::size_t piece_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  std::vector<std::size_t> whole_ends_;  // where each whole part of the buffer ends
  std::uint64_t written_ = 0;
};

}  // namespace kavenor
