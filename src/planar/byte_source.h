// Where the planar code reader takes its bytes from: an open descriptor
// (a file, a pipe, a FIFO, standard input) or bytes in memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavenor::planar {

// A stream of bytes read front to back. read() fills up to `capacity`
// bytes at `into` and returns how many it put there, 0 only at the end of
// the stream; it throws SourceError when the stream cannot be read.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::size_t read(char* into, std::size_t capacity) = 0;
};

// A read of the stream failed (the text says why, with the system's reason).
struct SourceError {
  std::string what;
};

// Reads an open descriptor; the caller keeps it open while the source is
// used and closes it after. Reads interrupted by a signal are repeated.
class DescriptorSource final : public ByteSource {
 public:
  explicit DescriptorSource(int descriptor) : descriptor_(descriptor) {}
  std::size_t read(char* into, std::size_t capacity) override;

 private:
  int descriptor_;
};

// Gives the bytes of a view, which must outlive the source. `piece` caps
// each read (to test a reader's handling of input that arrives in pieces);
// 0 means no cap.
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes, std::size_t piece = 0)
      : bytes_(bytes), piece_(piece) {}
  std::size_t read(char* into, std::size_t capacity) override;

 private:
  std::string_view bytes_;
  std::size_t piece_;
};

}  // namespace kavenor::planar
