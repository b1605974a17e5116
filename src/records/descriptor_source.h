// A source of records read from a file descriptor in blocks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "records/record_source.h"

namespace kavenor {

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

}  // namespace kavenor
