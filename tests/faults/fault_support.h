// What the fault tests share: a graph file with many isomers, the
// result.txt of a full run on it to compare cut-short runs against, and the
// check that a cut-short result.txt holds whole, correct records only.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/program_run.h"
#include "support/temp_folder.h"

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
  std::string c60 = readFile(std::filesystem::path(KAVENOR_TEST_DATA) / "C60.w0d");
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

// `text` with every "@" replaced by the full path of `folder`, for expected
// report lines.
inline std::string inFolder(std::string text, const TempFolder& folder) {
  const std::string where = std::filesystem::canonical(folder.path()).string();
  for (std::size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, where);
  return text;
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
