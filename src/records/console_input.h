// The source of records over standard input.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "records/record_source.h"

namespace kavenor {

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

}  // namespace kavenor
