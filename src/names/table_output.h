// Where kavenor-names writes its table: standard output, or a file that is
// written under a temporary name in its folder and renamed to it only when
// whole, so that a failed run leaves no half-written table and an earlier
// file as it was.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kavenor::names {

// Why the table cannot be written; the message names the file.
class OutputFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Lifetime: from the opening to commit(); destroyed before commit() it
// removes its temporary file.
class TableOutput {
 public:
  // Standard output without `name`. Fails (OutputFailure) when the
  // temporary file cannot be made.
  explicit TableOutput(const std::optional<std::string>& name);
  ~TableOutput();
  TableOutput(const TableOutput&) = delete;
  TableOutput& operator=(const TableOutput&) = delete;

  // The name as the report shows it ("standard output" without one).
  std::string shownName() const;

  void write(std::string_view bytes);

  // Flushes and, for a file, renames the temporary file to it.
  void commit();

 private:
  [[noreturn]] void fail(const std::string& what, int error) const;

  std::optional<std::string> name_;
  std::string temporary_;
  int fd_ = 1;
};

// True when `output` names the same file as the input `input` (`-` for
// standard input), however either is named.
bool isSameFile(const std::string& input, const std::string& output);

}  // namespace kavenor::names
