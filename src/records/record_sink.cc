#include "records/record_sink.h"

#include <unistd.h>

#include <cerrno>
#include <exception>
#include <utility>

#include "records/descriptor_write.h"
#include "records/numeric_fields.h"
#include "records/run_stop.h"

namespace kavenor {
namespace {

template <class... F>
struct Overloaded : F... { using F::operator()...; };
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Takes back the last `partial` bytes written to a file, the start of a
// record or block that could not be completed, so that the file ends after
// a whole one. Streams that cannot be shortened keep what they got.
void takeBack(int fd, std::size_t partial) {
  if (partial == 0) return;
  off_t end = ::lseek(fd, 0, SEEK_CUR);
  if (end < 0) return;
  int ignored = ::ftruncate(fd, end - static_cast<off_t>(partial));
  static_cast<void>(ignored);
}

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
  struct ClearOnStop {
    std::string& record;
    ~ClearOnStop() {
      if (std::uncaught_exceptions() > 0) record.clear();
    }
  } clear_on_stop{record};
  bool record_start = true;
  auto make_room = [&](std::size_t width) {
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
              if (record.size() >= kFreeFormLineLength) {
                endRecord(record);
                record_start = true;
              }
              if (record_start) record.push_back(' ');
              std::string_view rest = text.text;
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
    block_.clear();
    throw;
  }
  block_.clear();
}

void RecordSink::reserve(std::size_t record_bytes, std::size_t block_bytes) {
  pending_.reserve(record_bytes);
  block_.reserve(block_bytes);
}

void writeAllOrStop(int fd, std::string_view bytes, int unit,
                    const std::string& name) {
  errno = 0;
  std::size_t done = writeFully(fd, bytes.data(), bytes.size());
  if (done == bytes.size()) return;
  // A write that made no progress without an error is still a failed one.
  int error = errno != 0 ? errno : EIO;
  takeBack(fd, done);
  stopRun(StopCode::kWrite, unit, name, error);
}

DescriptorSink::DescriptorSink(int fd, int unit, std::string name)
    : fd_(fd), unit_(unit), name_(std::move(name)) {}

void DescriptorSink::emit(std::string_view bytes) {
  writeAllOrStop(fd_, bytes, unit_, name_);
}

}  // namespace kavenor
