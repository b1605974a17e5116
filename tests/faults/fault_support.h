// What the fault tests share: a graph file with many isomers, the
// result.txt of a full run on it to compare cut-short runs against, and the
// check that a cut-short result.txt holds whole, correct records only.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/program_run.h"
#include "support/temp_folder.h"
#include "support/text_compare.h"

namespace kavenor::testing {

// A Fingerprint record in a file: 36 characters and CR LF.
inline constexpr std::size_t kRecordLength = 38;
inline constexpr int kC60Isomers = 1812;
// The C60 graph file four times over: long enough a compute loop to be
// interrupted in its middle.
inline constexpr int kLongIsomers = 4 * kC60Isomers;
inline constexpr const char* kLongGraph = "C60x4.w0d";

// The blocks of a graph file written after those of another: the record
// that ends a file ("0") is the one skipped before the next block, so the
// heading record that starts `graph` is left out.
inline std::string appendedBlocks(const std::string& graph) {
  return graph.substr(graph.find('\n') + 1);
}

// Writes the long graph file into `folder`.
inline void writeLongGraph(const TempFolder& folder) {
  std::string c60 = dataText("C60.w0d");
  std::string more = appendedBlocks(c60);
  folder.write(kLongGraph, c60 + more + more + more);
}

// The answers of the compute branch up to the listing answer (no listing).
inline std::string computeAnswers(const std::string& graph, int isomers) {
  return answers({graph, "60", std::to_string(isomers), "0"});
}

// result.txt of a complete run on the long graph file, made once.
inline const std::string& fullLongResult() {
  static const std::string result = [] {
    TempFolder folder;
    writeLongGraph(folder);
    ProgramResult run = runProgram(
        folder.path(), computeAnswers(kLongGraph, kLongIsomers) + answers({"result.txt", ""}));
    EXPECT_EQ(run.status, 0) << run.err;
    return folder.read("result.txt");
  }();
  return result;
}

inline constexpr uid_t kNobody = 65534;

// Gives up root's rights in the child for those of `user`, so that file
// permissions and per-user limits apply.
inline bool becomeUser(uid_t user = kNobody) {
  return ::setgroups(0, nullptr) == 0 && ::setgid(user) == 0 && ::setuid(user) == 0;
}

// Why the program cannot be run as the unprivileged `user`, or "" when it
// can: as root the child must be able to become that user, and the program
// must be executable for that user. With `probe_folder`, a file of mode 444
// in it must also be readable but not writable for that user.
inline std::string whyUnprivilegedRunFails(const TempFolder* probe_folder, uid_t user = kNobody) {
  namespace fs = std::filesystem;
  if (probe_folder != nullptr) {
    probe_folder->write("probe", "x");
    fs::permissions(*probe_folder / "probe", fs::perms(0444));
  }
  pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && !becomeUser(user)) ::_exit(1);
    if (::access(KAVENOR_BINARY, X_OK) != 0) ::_exit(3);
    if (probe_folder == nullptr) ::_exit(0);
    const fs::path probe = *probe_folder / "probe";
    ::_exit(::access(probe.c_str(), R_OK) == 0 && ::access(probe.c_str(), W_OK) != 0 ? 0 : 2);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (probe_folder != nullptr) fs::remove(*probe_folder / "probe");
  if (!WIFEXITED(status)) return "the permission probe did not finish";
  if (WEXITSTATUS(status) == 1) {
    return "running as root, and cannot switch to user " + std::to_string(user);
  }
  if (WEXITSTATUS(status) == 3) {
    return "the unprivileged user cannot run the program where it was built "
           "(a folder on its path is closed to other users)";
  }
  if (WEXITSTATUS(status) == 2) {
    return "file permissions are not enforced for the unprivileged user here";
  }
  return "";
}

// Holds when `partial` is whole records only, each equal to the record of
// the full run at its place.
inline ::testing::AssertionResult wholeCorrectRecords(const std::string& partial,
                                                      const std::string& full) {
  if (partial.size() % kRecordLength != 0) {
    return ::testing::AssertionFailure()
           << partial.size() << " bytes are not whole records: the last "
           << partial.size() % kRecordLength << " bytes are "
           << ::testing::PrintToString(partial.substr(partial.size() / kRecordLength *
                                                      kRecordLength));
  }
  for (std::size_t at = 0; at < partial.size(); at += kRecordLength) {
    if (partial.compare(at, kRecordLength, full, at, kRecordLength) != 0) {
      return ::testing::AssertionFailure()
             << "record " << at / kRecordLength + 1 << " is "
             << ::testing::PrintToString(partial.substr(at, kRecordLength)) << ", not "
             << ::testing::PrintToString(full.substr(at, kRecordLength));
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace kavenor::testing
