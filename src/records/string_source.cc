/*
 * Serves records from one string held in memory, with line reads and raw skips moving the same
 * position, so the two can be mixed.
 */
#include "records/string_source.h"

#include <utility>

namespace kavenor {

StringSource::StringSource(std::string text, int unit, std::string name)
    : RecordSource(unit, std::move(name)), text_(std::move(text)), size_(text_.size()) {
  text_.push_back('\n');
}

std::string_view StringSource::buffered() const {
  return {text_.data() + position_, size_ - position_};
}

void StringSource::skipBuffered(std::size_t count) { position_ += count; }

bool StringSource::readLine(std::string& line) {
  if (position_ >= size_) return false;
  std::size_t lf = text_.find('\n', position_);
  // A last line without its own LF finds the added one at size_ and takes the rest.
  if (lf >= size_) {
    line.append(text_, position_, size_ - position_);
    position_ = size_;
  } else {
    line.append(text_, position_, lf - position_);
    position_ = lf + 1;
  }
  return true;
}

}  // namespace kavenor
