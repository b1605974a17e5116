// A source of records over text in memory: the kept records read back at a
// resume, and the tests' double of a file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "records/record_source.h"

namespace kavenor {

// A source over text in memory; its stops name `unit` and `name`.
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
