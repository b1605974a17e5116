// Matching cases through the program's load branch: the current file is a
// hand-made "result.txt", the other file a hand-made fingerprint file.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "match/match_texts.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace kavenor::testing {
namespace {

// Runs the program on hand-made fingerprint tables and compares its console, relation file, error
// stream and exit status with text built from expected events. In the full-run cases one event
// list feeds both consoleLines and relationFile, so the two outputs are held to the same sequence.
// LoadBranchRun puts the input files in place and finishes the run inside its constructor, so a
// test body only reads results. The last tests make the program stop partway, while writing
// relations or while loading the other file, and check what had been put out by then.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The largest double below 1.0E-10: a fingerprint this far from 0.0 still pairs, while 1.0E-10
// itself does not.
const double kJustBelowTolerance = std::nextafter(1.0E-10, 0.0);

// What the matching meets for one isomer, in the order it is written.
struct Event {
  enum Kind { kPair, kAlreadyLinked, kNoPartner } kind;
  std::int32_t a;  // i for a pair or no partner; j for an already-linked warning
  std::int32_t b;  // j for a pair; the claimant before for a warning
};
Event pair(std::int32_t i, std::int32_t j) { return {Event::kPair, i, j}; }
// The warning stands before the pair it concerns: linked(2, 1) followed by pair(2, 2) means that
// isomer 2 takes partner 2, which isomer 1 had claimed.
Event linked(std::int32_t j, std::int32_t previous) {
  return {Event::kAlreadyLinked, j, previous};
}
// The 0 is only a filler; neither text builder below reads b for this kind.
Event none(std::int32_t i) { return {Event::kNoPartner, i, 0}; }

// The advice flags are spelled out rather than derived from the events. In the cases below,
// tighten goes with at least one linked event and lower with at least one none event.
struct MatchCase {
  const char* name;
  // May be smaller than the number of records written, which is how a case checks that surplus
  // records are ignored.
  int isomers;  // the count typed
  std::vector<double> current;
  std::vector<double> other;
  std::vector<Event> events;
  bool tighten;
  bool lower;
};

// GoogleTest finds this by argument-dependent lookup and shows the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const MatchCase& c, std::ostream* out) { *out << c.name; }

std::string consoleLines(const std::vector<Event>& events) {
  std::string lines;
  for (const Event& e : events) {
    switch (e.kind) {
      case Event::kPair: lines += pairLine(e.a, e.b); break;
      case Event::kAlreadyLinked: lines += alreadyLinkedLine(e.a, e.b); break;
      case Event::kNoPartner: lines += noPartnerLine(e.a); break;
    }
    lines += "\r\n";
  }
  return lines;
}

// Keeps the same event order as consoleLines, but pairs and missing partners use the shorter
// record texts.
std::string relationFile(const std::vector<Event>& events) {
  std::string records;
  for (const Event& e : events) {
    switch (e.kind) {
      case Event::kPair: records += pairRecord(e.a, e.b); break;
      // The warning has the same wording in the file as on the console, so both builders share
      // this function.
      case Event::kAlreadyLinked: records += alreadyLinkedLine(e.a, e.b); break;
      case Event::kNoPartner: records += noPartnerRecord(e.a); break;
    }
    records += "\r\n";
  }
  return records;
}

// The console of a load-branch run up to the matching.
const std::string kLoadBranchStart = std::string(kBanner) +
                                     " The fingerprints will be loaded from result.txt directly\r\n"
                                     " Input number of atoms\r\n"
                                     " Input number of isomers recorded in this file\r\n"
                                     " Make connection for the result with which file?\r\n";

// Runs the load branch on the two tables in a fresh folder that already
// holds an older "relat.txt".
struct LoadBranchRun {
  // All three files must exist before runProgram starts, as the program reads the first two during
  // the run. The isomer count is passed separately from the table, so the two can disagree on
  // purpose.
  LoadBranchRun(const std::vector<double>& current, const std::string& other_file,
                int isomers) {
    folder.write("result.txt", fingerprintFile(current));
    folder.write("other.txt", other_file);
    // The leftover shows whether the file is replaced or kept: the NoIsomers case expects an empty
    // file afterwards, while the loading failures expect this very record.
    folder.write("relat.txt", kOldRelation);
    run = runProgram(folder.path(), answers({"result.txt", "60", std::to_string(isomers),
                                             "other.txt", ""}));
  }
  static constexpr const char* kOldRelation = "           1           1\r\n";
  // Held as a member because the tests read "relat.txt" through it after the run has ended.
  TempFolder folder;
  ProgramResult run;
};

class Matching : public ::testing::TestWithParam<MatchCase> {};

TEST_P(Matching, ConsoleRelationFileAndAdvice) {
  const MatchCase& c = GetParam();
  LoadBranchRun load(c.current, fingerprintFile(c.other), c.isomers);
  std::string advice;
  // Tighten is added before lower whatever the order of the events that caused them.
  if (c.tighten) advice += " You may need to tighten the criteria for comparison\r\n";
  if (c.lower) advice += " You may need to lower the criteria for comparison\r\n";
  EXPECT_EQ(load.run.out,
            kLoadBranchStart + matchingConsole(consoleLines(c.events)) + advice + kEnding);
  EXPECT_EQ(load.folder.read("relat.txt"), relationFile(c.events));
  EXPECT_EQ(load.run.err, "");
  EXPECT_EQ(load.run.status, 0);
}

// The values lie at least 0.95 apart, so each can pair only with its own copy. The loading
// failures use them too, as a complete current file of three records.
const std::vector<double> kThree = {-18.7906670923619, -17.8386477492439, 26.980183518074};

// The typed count limits both files. In RecordsBeyondTheCountAreNotRead the current 3.0 equals the
// second record of the other file, but a count of 1 ends the reading after 1.0, so isomer 1 has no
// partner and 4.0 produces no line at all.
INSTANTIATE_TEST_SUITE_P(
    LoadBranch, Matching,
    ::testing::Values(
        MatchCase{"IdenticalTables", 3, kThree, kThree,
                  {pair(1, 1), pair(2, 2), pair(3, 3)}, false, false},
        // Isomer 2 lies half a tolerance from 1 and takes 1's partner; the
        // first agreeing j wins even when a later one agrees as well, and
        // every warning names the claimant before.
        MatchCase{"TwoIsomersClaimOnePartner", 4, {5.0, 5.0 + 0.5E-10, 7.0, 5.0},
                  {1.0, 5.0, 7.0, 5.0},
                  {pair(1, 2), linked(2, 1), pair(2, 2), pair(3, 3), linked(2, 2), pair(4, 2)},
                  true, false},
        // The lonely isomer comes first; the tighten advice still does.
        MatchCase{"BothAdvicesTightenFirst", 3, {8.0, 5.0, 5.0}, {5.0, 6.0, 7.0},
                  {none(1), pair(2, 1), linked(1, 2), pair(3, 1)}, true, true},
        // 1.0E-10 - 0.0 is exactly the tolerance, and so is |-1.0E-10 - 0.0|.
        MatchCase{"ExactlyTheToleranceApart", 3, {1.0E-10, -1.0E-10, kJustBelowTolerance},
                  {0.0, 3.0, 4.0},
                  {none(1), none(2), pair(3, 1)}, false, true},
        MatchCase{"NotANumberAndInfinityFindNoPartner", 4, {kNaN, kInf, -kInf, 2.5},
                  {kNaN, kInf, -kInf, 2.5},
                  {none(1), none(2), none(3), pair(4, 4)}, false, true},
        MatchCase{"NoIsomers", 0, {}, {1.0}, {}, false, false},
        MatchCase{"RecordsBeyondTheCountAreNotRead", 1, {3.0, 4.0}, {1.0, 3.0},
                  {none(1)}, false, true}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

// The other tests use these helpers as their expected text, so the helpers are pinned here on
// their own. A pair record is two right-aligned fields of 12 characters, 24 in all, and no length
// includes the line end, which the callers add.
TEST(MatchingRecords, HaveTheirFixedLengths) {
  EXPECT_EQ(pairLine(1, 2).size(), 44u);
  EXPECT_EQ(alreadyLinkedLine(1, 2).size(), 104u);
  EXPECT_EQ(noPartnerLine(3).size(), 70u);
  EXPECT_EQ(pairRecord(7, 3), "           7           3");
  EXPECT_EQ(noPartnerRecord(3).size(), 22u);
}

// Sets up the folder by hand because LoadBranchRun would write an ordinary "relat.txt" where the
// link has to go. Both tables hold two matching isomers, yet only the first pair may appear.
TEST(MatchingWriteStop, ThePairLineIsOnTheConsoleBeforeItsRecordFails) {
  TempFolder folder;
  folder.write("result.txt", fingerprintFile({1.0, 2.0}));
  folder.write("other.txt", fingerprintFile({1.0, 2.0}));
  // A device that takes no byte: the first record of "relat.txt" fails.
  std::filesystem::create_symlink("/dev/full", folder / "relat.txt");
  ProgramResult run =
      runProgram(folder.path(), answers({"result.txt", "60", "2", "other.txt", ""}));
  EXPECT_EQ(run.status, 38);
  // The system's own reason comes first, then the program's line, whose number in brackets equals
  // the exit status.
  EXPECT_EQ(reportLines(run.err), std::string("kavenor: ") + std::strerror(ENOSPC) +
                                      "\nkavenor: severe (38): error during write, unit 11, "
                                      "file " +
                                      (folder / "relat.txt").string() + "\n");
  // The output ends right after the first pair: no second pair, no advice and no closing text.
  EXPECT_EQ(run.out, kLoadBranchStart +
                         " The connection between isomers recorded in the two files\r\n"
                         "      Current file                   Another file\r\n" +
                         pairLine(1, 1) + "\r\n");
}

struct StopCase {
  const char* name;
  std::string other_file;
  // Serves twice, as the expected exit status and as the number inside the expected message.
  int status;
  const char* message;
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class StopWhileLoadingTheOtherFile : public ::testing::TestWithParam<StopCase> {};

// The current file is complete, so the failure can only come from the other one. The old relation
// record must survive, which means "relat.txt" may not be emptied or rewritten before the other
// table has loaded.
TEST_P(StopWhileLoadingTheOtherFile, LeavesAnEarlierRelationFileAsItWas) {
  const StopCase& c = GetParam();
  LoadBranchRun load(kThree, c.other_file, 3);
  EXPECT_EQ(load.run.status, c.status);
  EXPECT_EQ(reportLines(load.run.err), std::string("kavenor: severe (") +
                                           std::to_string(c.status) + "): " + c.message +
                                           ", unit 10, file " +
                                           (load.folder / "other.txt").string() + "\n");
  EXPECT_EQ(load.run.out, kLoadBranchStart);
  EXPECT_EQ(load.folder.read("relat.txt"), LoadBranchRun::kOldRelation);
}

// With a count of 3, TooShort offers two records and fails on the third read. AWordForAFingerprint
// is short as well, but its second record has a word where the number belongs, so the run stops
// there with 59 before it can reach the end of the file.
INSTANTIATE_TEST_SUITE_P(
    LoadBranch, StopWhileLoadingTheOtherFile,
    ::testing::Values(StopCase{"TooShort", fingerprintFile({1.0, 2.0}), 24,
                               "end-of-file during read"},
                      StopCase{"AWordForAFingerprint",
                               fingerprintFile({1.0}) + "           2  many\r\n", 59,
                               "list-directed I/O syntax error"}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kavenor::testing
