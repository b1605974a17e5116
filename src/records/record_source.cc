/*
 * Turns the lines that a readLine override delivers into records, reusing record_ for each one,
 * and ends the run when the input is used up.
 */
#include "records/record_source.h"

#include <utility>

#include "records/run_stop.h"

namespace kavenor {
namespace {

constexpr char kSubstitute = 26;

}  // namespace

RecordSource::RecordSource(int unit, std::string name)
    : unit_(unit), name_(std::move(name)) {}

std::string_view RecordSource::takeRecord(Framing framing) {
  record_.clear();
  if (!readLine(record_)) stopRun(StopCode::kEndOfFile, unit_, name_);
  if (framing == Framing::kFreeForm) {
    while (!record_.empty() && record_.back() == '\r') record_.pop_back();
  } else if (!record_.empty() && record_.back() == '\r') {
    record_.pop_back();
  }
  // Tested after the CRs are dropped, so SUB, CR, LF counts as the end too.
  if (record_.size() == 1 && record_[0] == kSubstitute) {
    stopRun(StopCode::kEndOfFile, unit_, name_);
  }
  return record_;
}

}  // namespace kavenor
