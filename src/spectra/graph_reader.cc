// GraphReader::readGraphBlockOnes: records of the plain form straight from
// the graph file's buffer, every other record through the general
// free-form read, so that the values, records taken and stops are those of
// the general read alone.
#include "spectra/graph_reader.h"

#include <cstring>
#include <string_view>

#include "records/free_form_read.h"
#include "records/plain_records.h"
#include "runtime/routine_stack.h"
#include "spectra/neighbour_range.h"

namespace kavenor {
namespace {

// Takes the records of one source: those that a scan of plain_records.h
// accepts from the source's buffer, the others by the general read. The
// source learns which bytes were taken before any general read and when
// the cursor ends (a stop included), so it always stands where the general
// reader alone would have left it.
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

}  // namespace

void GraphReader::readGraphBlockOnes(RecordSource& graph, std::int32_t atoms,
                                     std::int32_t isomer,
                                     std::vector<std::uint32_t>& ones) {
  ActiveRoutine active("spectra");
  const std::uint32_t order = atoms < 1 ? 0 : static_cast<std::uint32_t>(atoms);
  entries_.resize(3 * static_cast<std::size_t>(order));
  Entry* next = entries_.data();
  {
    RecordCursor cursor(graph);
    cursor.skipRecord();
    for (std::uint32_t row = 0; row < order; ++row) {
      cursor.readFour(buffer_);
      std::uint32_t a = static_cast<std::uint32_t>(buffer_[1]) - 1;
      std::uint32_t b = static_cast<std::uint32_t>(buffer_[2]) - 1;
      std::uint32_t c = static_cast<std::uint32_t>(buffer_[3]) - 1;
      // A stop here settles the cursor on its way out.
      if (a >= order || b >= order || c >= order) {
        requireNeighboursInRange(buffer_, atoms, isomer, graph);
      }
      *next++ = {a, a * order + row};
      if (b != a) *next++ = {b, b * order + row};
      if (c != a && c != b) *next++ = {c, c * order + row};
    }
  }
  entries_.resize(static_cast<std::size_t>(next - entries_.data()));
  onesInStorageOrder(order, ones);
}

void GraphReader::onesInStorageOrder(std::uint32_t order,
                                     std::vector<std::uint32_t>& ones) {
  // Rows were met in order, so placing each row's entries by column keeps
  // every column's rows ascending: the storage order.
  column_starts_.assign(order + 1, 0);
  for (const Entry& e : entries_) ++column_starts_[e.column + 1];
  for (std::uint32_t m = 0; m < order; ++m) column_starts_[m + 1] += column_starts_[m];
  ones.resize(entries_.size());
  for (const Entry& e : entries_) ones[column_starts_[e.column]++] = e.index;
}

}  // namespace kavenor
