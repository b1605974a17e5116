/*
 * Composes the text of each error and pairs it with its kind. The factories return the error and
 * leave the throwing to the caller; system error numbers are passed in and turned into text here.
 */
#include "command/command_error.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

namespace kavenor {
namespace {

std::string systemText(int error) { return std::strerror(error); }

// "; the address space is limited to 6.0 MB (ulimit -v)", or "".
std::string addressSpaceNote() {
  rlimit limit{};
  // A limit that cannot be read counts as no limit: the message then goes without the note.
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return "";
  char megabytes[32];
  // Megabytes are decimal here: a limit of 6000000 bytes reads "6.0".
  std::snprintf(megabytes, sizeof megabytes, "%.1f", static_cast<double>(limit.rlim_cur) / 1e6);
  return std::string(": the address space is limited to ") + megabytes + " MB (ulimit -v)";
}

}  // namespace

CommandError CommandError::usage(const std::string& reason) { return {Kind::kUsage, reason}; }

CommandError CommandError::input(const std::string& name, const std::string& what, int error) {
  return {Kind::kInput, name + ": " + what + (error != 0 ? ": " + systemText(error) : "")};
}

CommandError CommandError::write(const std::string& name, int error, const std::string& what) {
  // A non-zero `error` displaces `what`, unlike in input(), which keeps both and puts the system
  // text last.
  return {Kind::kOutput, "cannot write " + name + ": " + (error != 0 ? systemText(error) : what)};
}

CommandError CommandError::refusedOutput(const std::string& name, const std::string& why) {
  return {Kind::kOutput, "the output " + name + " " + why + "; nothing is written to it"};
}

CommandError CommandError::temporaryFile(const std::string& purpose, const std::string& folder,
                                         int error) {
  return {Kind::kOutput, "cannot make " + purpose + " in " + folder + ": " + systemText(error)};
}

CommandError CommandError::noOutput(const std::string& what, const std::string& reason) {
  return {Kind::kOutput, "no " + what + ": " + reason};
}

CommandError CommandError::outOfMemory() {
  return {Kind::kMemory, "out of memory" + addressSpaceNote()};
}

}  // namespace kavenor
