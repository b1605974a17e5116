// A sink of records collecting them in memory: the resume check's records
// computed again, and the tests' double of a file.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "records/record_sink.h"

namespace kavenor {

// A sink collecting records in memory; its text lives as long as the sink.
class StringSink : public RecordSink {
 public:
  const std::string& text() const { return text_; }
  void clear() { text_.clear(); }
  // Room for `bytes` of records without growing; std::bad_alloc without it.
  void reserveText(std::size_t bytes) { text_.reserve(bytes); }
  // The records collected, moved out: the sink is empty afterwards.
  std::string takeText() { return std::exchange(text_, std::string()); }

 protected:
  void emit(std::string_view bytes) override { text_.append(bytes); }

 private:
  std::string text_;
};

}  // namespace kavenor
