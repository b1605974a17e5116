// A cursor over the buffer of a record source that takes records of the
// plain forms by a scan and leaves every other record to the general
// free-form read. Defined here, inline, for the graph reader's inner loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "records/free_form_read.h"
#include "records/plain_records.h"
#include "records/record_source.h"

namespace kavenor {

// Takes the records of one source: those that a scan of plain_records.h
// accepts from the source's buffer, the others by the general read. The
// source learns which bytes were taken before any general read and when
// the cursor ends (a stop included), so it always stands where the general
// reader alone would have left it. The source must outlive the cursor.
class RecordCursor {
 public:
  explicit RecordCursor(RecordSource& source)
      : source_(source), view_(source.buffered()) {}
  ~RecordCursor() { settle(); }
  RecordCursor(const RecordCursor&) = delete;
  RecordCursor& operator=(const RecordCursor&) = delete;

  // The free-form read with an empty list.
  void skipRecord() {
    while (!take(skippableRecordLength(rest()))) {
      if (!bufferedMore()) {
        readFreeForm(source_);
        view_ = source_.buffered();
        return;
      }
    }
  }

  // The free-form read of four integers into `buffer`.
  // The scan fills `buffer` itself, which is put back as it was when the
  // record is left to the general read.
  void readFour(std::int32_t (&buffer)[4]) {
    const std::int32_t kept[4] = {buffer[0], buffer[1], buffer[2], buffer[3]};
    while (!take(plainFourIntegersLength(rest(), buffer))) {
      std::memcpy(buffer, kept, sizeof kept);
      if (!bufferedMore()) {
        readFreeForm(source_, buffer[0], buffer[1], buffer[2], buffer[3]);
        view_ = source_.buffered();
        return;
      }
    }
  }

  // Tells the source that the bytes scanned so far are taken.
  void settle() {
    source_.skipBuffered(taken_);
    view_.remove_prefix(taken_);
    taken_ = 0;
  }

 private:
  std::string_view rest() const { return view_.substr(taken_); }

  bool take(std::size_t length) {
    taken_ += length;
    return length != 0;
  }

  // When the next record is not whole in the view, buffers more of the
  // source and gives true; false when the record is whole (and so not of
  // the form) or nothing more comes: the general read must take it. Either
  // way the source is settled first.
  bool bufferedMore() {
    settle();
    if (std::memchr(view_.data(), '\n', view_.size()) != nullptr) return false;
    if (!source_.bufferMore()) return false;
    view_ = source_.buffered();
    return true;
  }

  RecordSource& source_;
  std::string_view view_;
  std::size_t taken_ = 0;
};

}  // namespace kavenor
