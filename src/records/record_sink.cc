/*
 * Builds records in pending_ and passes each finished one to emit or, inside a block, to block_
 * for a single emit at endBlock. Free-form writes break lines at 80 characters; fixed-layout
 * writes add text as given and may leave the record open, to be continued by the next write of
 * either kind. The strings are cleared rather than replaced, which keeps their room.
 */
#include "records/record_sink.h"

#include <exception>
#include <utility>

#include "records/numeric_fields.h"

namespace kavenor {
namespace {

// Joins several lambdas into one visitor, so that std::visit picks the one matching the type held.
template <class... F>
struct Overloaded : F... { using F::operator()...; };
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

void RecordSink::endRecord(std::string& record) {
  record.append("\r\n");
  if (in_block_) {
    block_.append(record);
  } else {
    emit(record);
  }
  record.clear();
}

void RecordSink::writeFreeForm(std::initializer_list<FreeItem> items) {
  // Built in the pending record itself, whose room is kept; a stop while
  // handing a record over leaves nothing pending.
  std::string& record = pending_;
  // Needed because endRecord clears the record only after emit has returned, which a throw
  // prevents.
  struct ClearOnStop {
    std::string& record;
    ~ClearOnStop() {
      if (std::uncaught_exceptions() > 0) record.clear();
    }
  } clear_on_stop{record};
  bool record_start = true;
  auto make_room = [&](std::size_t width) {
    // A number is never split: with 72 characters pending, an integer of width 12 would reach 84,
    // so it opens the next record instead.
    if (record.size() + width > kFreeFormLineLength && !record.empty()) {
      endRecord(record);
      record_start = true;
    }
  };
  for (const FreeItem& item : items) {
    std::visit(
        Overloaded{
            [&](std::int32_t value) {
              make_room(kIntegerFieldWidth);
              appendIntegerField(record, value, kIntegerFieldWidth);
            },
            [&](double value) {
              make_room(kRealFieldWidth);
              appendRealField(record, value);
            },
            [&](FreeText text) {
              // Ending a full record here keeps the unsigned subtraction for room below from
              // wrapping.
              if (record.size() >= kFreeFormLineLength) {
                endRecord(record);
                record_start = true;
              }
              if (record_start) record.push_back(' ');
              std::string_view rest = text.text;
              // A text of 100 characters at the start of a record puts a blank and 79 characters
              // on the first line, then a blank and the other 21 on the next.
              while (record.size() + rest.size() > kFreeFormLineLength) {
                std::size_t room = kFreeFormLineLength - record.size();
                record.append(rest.substr(0, room));
                rest.remove_prefix(room);
                endRecord(record);
                record.push_back(' ');
              }
              record.append(rest);
            }},
        item);
    record_start = false;
  }
  if (record.empty()) record.push_back(' ');
  endRecord(record);
}

void RecordSink::writeFixedLayout(std::initializer_list<EditEntry> entries,
                                  bool end_record) {
  for (const EditEntry& entry : entries) {
    std::visit(Overloaded{[&](IntegerField field) {
                            appendIntegerField(pending_, field.value, field.width);
                          },
                          [&](auto text) { pending_.append(text.text); }},
               entry);
  }
  if (end_record) endRecord(pending_);
}

void RecordSink::beginBlock() { in_block_ = true; }

void RecordSink::endBlock() {
  in_block_ = false;
  if (block_.empty()) return;
  // Handed over from its own room, which is kept for the next block.
  try {
    emit(block_);
  } catch (...) {
    // Without this the next block would begin with the records of the failed one.
    block_.clear();
    throw;
  }
  block_.clear();
}

void RecordSink::reserve(std::size_t record_bytes, std::size_t block_bytes) {
  pending_.reserve(record_bytes);
  block_.reserve(block_bytes);
}

}  // namespace kavenor
