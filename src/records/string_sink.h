// A sink of records collecting them in memory: the resume check's records
// computed again, and the tests' double of a file.
#pragma once

#include <string>
#include <string_view>

#include "records/record_sink.h"

namespace kavenor {

// A sink collecting records in memory; its text lives as long as the sink.
class StringSink : public RecordSink {
 public:
  const std::string& text() const { return text_; }
  void clear() { text_.clear(); }

 protected:
  void emit(std::string_view bytes) override { text_.append(bytes); }

 private:
  std::string text_;
};

}  // namespace kavenor
