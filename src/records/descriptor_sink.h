// A sink of records writing to a file descriptor: the console and files.
#pragma once

#include <string>
#include <string_view>

#include "records/record_sink.h"

namespace kavenor {

// A sink writing to a file descriptor; failures are write stops naming
// `unit` and `name`.
class DescriptorSink : public RecordSink {
 public:
  DescriptorSink(int fd, int unit, std::string name);

 protected:
  void emit(std::string_view bytes) override;

 private:
  int fd_;
  int unit_;
  std::string name_;
};

// Writes all of `bytes` (one record, or one block of records) to `fd`. When
// the write fails part-way, the part that reached a file is taken back, so
// that the file ends after the last whole record or block, and the run ends
// with the write stop.
void writeAllOrStop(int fd, std::string_view bytes, int unit,
                    const std::string& name);

}  // namespace kavenor
