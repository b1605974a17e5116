// An input of kavenor-exact: read once from the start, and afterwards any
// block of it again by its place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "command/command_error.h"

namespace kavenor::exact {

// Why an input cannot be used; the message names the input and, where it
// is one isomer's fault, the isomer.
// The frame's one error (command/command_error.h), of the input kind.
class InputRefusal : public CommandError {
 public:
  explicit InputRefusal(const std::string& text) : CommandError(Kind::kInput, text) {}
};

// Owns the descriptor of one input. A name `-` is standard input. An input
// that cannot be read again by place (standard input, a pipe) is copied to
// an unnamed temporary file while it is read, and read again from there.
// Lifetime: from the opening to the end of the run.
class InputFile {
 public:
  // Opens `name`; refuses (InputRefusal) a file that cannot be opened.
  explicit InputFile(std::string name);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  const std::string& name() const { return name_; }
  // The name as messages show it ("standard input" for `-`).
  std::string shownName() const;

  // The refusal of isomer `number` (from 1) of this input for `fault`:
  // "NAME: isomer NUMBER: FAULT".
  InputRefusal isomerRefusal(std::size_t number, const std::string& fault) const;

  // The first bytes of the input, `size` of them or fewer for a shorter
  // input, read once, so that what the input is can be told: without
  // moving for an input read by place; otherwise they are held, and readOn
  // gives them first. Refuses on a read error. Before any readOn.
  std::string_view start(std::size_t size);

  // Reads the next bytes, at most `size`, into `into`; 0 at the end.
  // Refuses on a read error.
  std::size_t readOn(char* into, std::size_t size);

  // Reads `size` bytes from `offset` (of what readOn gave) into `into`.
  void readAt(std::uint64_t offset, char* into, std::size_t size) const;

  // True when the input is read by place from the start (a regular file,
  // not copied): then readSomeAt may read it from any place, on any thread.
  bool readableByPlace() const { return copy_fd_ < 0; }

  // The bytes the input holds from where it was opened, as it is now.
  // Refuses when it cannot be told.
  std::uint64_t sizeNow() const;

  // Reads up to `size` bytes from `offset` (as for readAt) into `into`,
  // fewer only at the end of what there is; gives how many. Refuses on a
  // read error, saying `what` ("cannot read it" unless given). Any thread
  // may call it; for an input not readableByPlace only within what readOn
  // has given.
  std::size_t readSomeAt(std::uint64_t offset, char* into, std::size_t size,
                         const char* what = "cannot read it") const;

 private:
  [[noreturn]] void refuse(const std::string& what, int error) const;
  // The next bytes from the descriptor, copied when the input is.
  std::size_t readFresh(char* into, std::size_t size);

  std::string name_;
  int fd_ = -1;
  bool owned_ = false;
  int copy_fd_ = -1;  // the temporary copy, or -1 when fd_ is read again
  std::uint64_t start_ = 0;  // where fd_ stood when opened: offset 0 of what readOn gives
  std::string held_;         // what start() read of an input not read by place
  std::size_t held_given_ = 0;  // of held_, what readOn has given
  bool started_ = false;
};

}  // namespace kavenor::exact
