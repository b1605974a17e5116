// The compute branch through the built program where the expected files
// hold computed Fingerprints and cannot be written out as transcripts: the
// whole C60 set, and stops inside a graph file, with one flow and with the
// workers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace kavenor::testing {
namespace {

// The records of a file written by the program, without their CR LF; a
// record that does not end with CR LF is kept whole so that it shows.
std::vector<std::string> recordsOf(const std::string& text) {
  std::vector<std::string> records;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      records.push_back(text.substr(start));
      break;
    }
    records.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return records;
}

std::string listingHeader(int isomer) {
  char number[16];
  std::snprintf(number, sizeof number, "%12d", isomer);
  return std::string("=========== isomer:") + number + " ===========";
}

// Checks that `records` are `isomers` listing blocks of `atoms` rows, in
// isomer order, each row naming exactly three neighbours.
void expectListing(const std::vector<std::string>& records, int atoms,
                   int isomers) {
  ASSERT_EQ(records.size(), static_cast<std::size_t>(isomers) * (atoms + 1));
  for (int i = 0; i < isomers; ++i) {
    const std::size_t first = static_cast<std::size_t>(i) * (atoms + 1);
    ASSERT_EQ(records[first], listingHeader(i + 1));
    for (int k = 1; k <= atoms; ++k) {
      const std::string& row = records[first + k];
      ASSERT_EQ(row.size(), static_cast<std::size_t>(atoms)) << row;
      ASSERT_EQ(row.find_first_not_of("01"), std::string::npos) << row;
      ASSERT_EQ(std::count(row.begin(), row.end(), '1'), 3) << row;
    }
  }
}

// Checks that `records` are fingerprint records of isomers 1 to `isomers`.
void expectFingerprintRecords(const std::vector<std::string>& records,
                              int isomers) {
  ASSERT_EQ(records.size(), static_cast<std::size_t>(isomers));
  for (int i = 0; i < isomers; ++i) {
    const std::string& record = records[i];
    ASSERT_EQ(record.size(), 36u) << record;
    ASSERT_EQ(std::stoi(record.substr(0, 12)), i + 1) << record;
  }
}

// The Fingerprint of record `isomer` of a fingerprint file.
double fingerprintOf(const std::vector<std::string>& records, int isomer) {
  return std::strtod(records[isomer - 1].substr(12).c_str(), nullptr);
}

struct ComputedRun {
  ProgramResult run;
  std::string result;
  std::string listing;
  std::string relation;
};

// The whole C60 set computed with the listing, then matched with the
// "result.txt" just written.
ComputedRun computeC60() {
  TempFolder folder;
  folder.copyData("C60.w0d");
  ProgramResult run = runProgram(
      folder.path(), answers({"C60.w0d", "60", "1812", "1", "result.txt", ""}));
  return {run, folder.read("result.txt"), folder.read("isomat.txt"),
          folder.read("relat.txt")};
}

TEST(ComputeRun, WholeC60SetGivesOneRecordAndOneListingBlockPerIsomer) {
  ComputedRun computed = computeC60();
  ASSERT_EQ(computed.run.status, 0) << computed.run.err;
  EXPECT_EQ(computed.run.err, "");

  std::vector<std::string> results = recordsOf(computed.result);
  expectFingerprintRecords(results, 1812);
  EXPECT_EQ(computed.result.size(), 1812u * 38u);
  const double icosahedral = fingerprintOf(results, 1754);
  EXPECT_GT(icosahedral, 26.9);
  EXPECT_LT(icosahedral, 27.0);
  // Each record went to the console as well, in the same order.
  EXPECT_NE(computed.run.out.find(computed.result), std::string::npos);

  expectListing(recordsOf(computed.listing), 60, 1812);
  EXPECT_EQ(computed.listing.size(), 1812u * (45u + 60u * 62u));

  // Loaded back as the other file, every isomer finds itself.
  std::string pairs;
  for (int i = 1; i <= 1812; ++i) {
    char record[32];
    std::snprintf(record, sizeof record, "%12d%12d\r\n", i, i);
    pairs += record;
  }
  EXPECT_EQ(computed.relation, pairs);
}

TEST(ComputeRun, TooFewAtomsStopBeforeTheFirstIsomer) {
  TempFolder folder;
  folder.copyData("C20.w0d");
  ProgramResult run =
      runProgram(folder.path(), answers({"C20.w0d", "5", "1", "1"}));
  EXPECT_EQ(run.status, 181);
  const std::string report = reportLines(run.err);
  EXPECT_EQ(report.rfind("kavenor: severe (181): ", 0), 0u) << report;
  EXPECT_NE(report.find(" 5 "), std::string::npos) << report;
  EXPECT_NE(report.find(" 7 "), std::string::npos) << report;
  EXPECT_EQ(report.find('\n'), report.size() - 1) << report;
  const std::string tail = " Please wait...\r\n";
  ASSERT_GE(run.out.size(), tail.size());
  EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);
  EXPECT_EQ(folder.read("result.txt"), "");
  EXPECT_EQ(folder.read("isomat.txt"), "");
}

// The lines of C40.w0d with line `line` (counted from 1) replaced, or the
// file cut before it when `replacement` is null.
std::string changedC40(int line, const char* replacement) {
  std::istringstream lines(dataText("C40.w0d"));
  std::string text;
  std::string current;
  for (int n = 1; std::getline(lines, current); ++n) {
    if (n == line) {
      if (replacement == nullptr) break;
      current = replacement;
    }
    text += current + "\n";
  }
  return text;
}

struct BlockFault {
  const char* what;
  const char* replacement;  // null: the file ends here
  int status;
  const char* report;  // the report line up to the file's path
};

// Block 3 of C40.w0d is lines 83 (skipped) to 123; line 100 is atom 17's.
TEST(ComputeRun, AFaultInsideBlockThreeKeepsTheFirstTwoIsomers) {
  const BlockFault faults[] = {
      {"the file ends", nullptr, 24,
       "kavenor: severe (24): end-of-file during read, unit 10, file "},
      {"a neighbour out of range", "17 41 2 3", 182,
       "kavenor: severe (182): neighbour number 41 outside 1 to 40 in isomer "
       "3, unit 10, file "},
  };
  for (const BlockFault& fault : faults) {
    for (bool one_core : {false, true}) {
      SCOPED_TRACE(std::string(fault.what) + (one_core ? ", one flow" : ", workers"));
      TempFolder folder;
      folder.write("C40.w0d", changedC40(100, fault.replacement));
      ProgramOptions options;
      options.one_core = one_core;
      ProgramResult run = runProgram(
          folder.path(), answers({"C40.w0d", "40", "40", "1", "result.txt", ""}),
          options);
      const std::string path =
          (std::filesystem::canonical(folder.path()) / "C40.w0d").string();
      EXPECT_EQ(reportLines(run.err), fault.report + path + "\n");
      EXPECT_EQ(run.status, fault.status);
      expectFingerprintRecords(recordsOf(folder.read("result.txt")), 2);
      expectListing(recordsOf(folder.read("isomat.txt")), 40, 2);
    }
  }
}

}  // namespace
}  // namespace kavenor::testing
