// Where records go: the interface of a sink of records, one complete record
// at a time. Its kind for the console and files: DescriptorSink; in memory
// (the resume check, the tests): StringSink (records/string_sink.h).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace kavenor {

// An item of a free-form record.
struct FreeText { std::string_view text; };
using FreeItem = std::variant<FreeText, std::int32_t, double>;

// An entry of a fixed-layout edit list, with the item it takes. A literal
// is fixed text of the list itself, a text field writes a text item; both
// give their characters exactly, so they differ only in the role the
// layout of a record gives them.
struct Literal { std::string_view text; };
struct IntegerField { int width; std::int32_t value; };
struct TextField { std::string_view text; };
using EditEntry = std::variant<Literal, IntegerField, TextField>;

// Longest free-form record, line end not counted.
inline constexpr std::size_t kFreeFormLineLength = 80;

class RecordSink {
 public:
  virtual ~RecordSink() = default;

  // Writes one free-form record of `items` (an empty list gives one blank,
  // or ends the pending record unchanged) and ends it with CR LF.
  void writeFreeForm(std::initializer_list<FreeItem> items = {});

  // Writes the entries with nothing added. With `end_record` the record is
  // ended and handed over; otherwise it stays pending for the next write.
  void writeFixedLayout(std::initializer_list<EditEntry> entries,
                        bool end_record = true);

  // Between these calls ended records are collected and handed over in one
  // piece at `endBlock`, which a reader sees as the same bytes.
  void beginBlock();
  void endBlock();

  // Obtains room for records of up to `record_bytes` and blocks of up to
  // `block_bytes` (line ends included), kept for the sink's lifetime: writing
  // such records and blocks afterwards takes no more memory. A failure is
  // std::bad_alloc.
  void reserve(std::size_t record_bytes, std::size_t block_bytes);

 protected:
  // Hands one record or one block of records (CR LF included) to the
  // destination whole, or stops leaving none of it in a file.
  virtual void emit(std::string_view bytes) = 0;

 private:
  void endRecord(std::string& record);

  std::string pending_;
  std::string block_;
  bool in_block_ = false;
};

}  // namespace kavenor
