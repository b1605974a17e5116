// The one error of the companion commands: what went wrong, with the file
// and the reason in its text, made by the factories below so that the same
// fault reads the same in every command. The frame (command_main.h) reports
// it and ends with kExitFailure.
#pragma once

#include <stdexcept>
#include <string>

namespace kavenor {

class CommandError : public std::runtime_error {
 public:
  enum class Kind { kUsage, kInput, kOutput, kMemory };

  // A bad command line: `reason` is one line; the report adds the line
  // "Try '<command> --help' for the usage."
  static CommandError usage(const std::string& reason);
  // An input that cannot be used: "NAME: WHAT", then ": <system text of
  // `error`>" when `error` is not 0. `name` as messages show it
  // ("standard input" for `-`).
  static CommandError input(const std::string& name, const std::string& what, int error = 0);
  // An output that cannot be written: "cannot write NAME: <system text>"
  // (or `what` in place of the system text when `error` is 0).
  static CommandError write(const std::string& name, int error, const std::string& what = "");
  // An output that is refused before anything is opened for writing:
  // "the output NAME WHY; nothing is written to it".
  static CommandError refusedOutput(const std::string& name, const std::string& why);
  // A temporary file that cannot be made: "cannot make PURPOSE in FOLDER:
  // <system text>", FOLDER saying whether TMPDIR chose it.
  static CommandError temporaryFile(const std::string& purpose, const std::string& folder,
                                    int error);
  // An output that was not made, for `reason`: "no WHAT: REASON".
  static CommandError noOutput(const std::string& what, const std::string& reason);
  // Memory that ran out: "out of memory", and the address-space limit when
  // one is set.
  static CommandError outOfMemory();

  Kind kind() const { return kind_; }

 protected:
  // A text that may hold several lines (`what` of input() may too), one
  // report line each. For the factories, and for a command's own kind of
  // refusal built on them.
  CommandError(Kind kind, const std::string& text) : std::runtime_error(text), kind_(kind) {}

 private:
  Kind kind_;
};

}  // namespace kavenor
