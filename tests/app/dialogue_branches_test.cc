// The dialogue from the banner to the final wait, byte for byte, in both
// branches: the console transcript, the exit status and the files left in
// the working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/messages.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace kavenor::testing {
namespace {

// This record has no leading blank, unlike the prompts. The text is joined from two literals, and
// LoadBranch asserts its length of 122, so a blank lost at the join shows up there rather than as
// a puzzling transcript difference.
const std::string kDescription =
    "Read adjacent matrix of vertices of fullrene outputted by CaGe (.w0d) and "
    "calculate eigenvalues then generate fingerprints";

// Records as they reach a sink: every one followed by CR LF.
std::string records(std::initializer_list<std::string> lines) {
  // The terminator is added after every line, so an empty list gives an empty string and a line of
  // one blank still gives three bytes.
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The banner and the first prompt. The author line's wording is the tool's
// own; its record layout is not.
std::string bannerAndFirstPrompt() {
  // The blank in front of the author line belongs to the record, and the fourth record is one
  // blank, not an empty line. Losing either would fail every whole-transcript comparison.
  return records({" Kavenor", kDescription, std::string(" ") + messages::kAuthorLine,
                  " ", " Input filename"});
}

// Both branches ask these two questions: the load branch after kLoadMessage, the compute branch
// straight after the file name.
std::string countPrompts() {
  return records({" Input number of atoms",
                  " Input number of isomers recorded in this file"});
}

const std::string kListingPrompt =
    " If also output reformatted adjacent matrix? 0/1=no/yes";
// The texts that start with "Done!" carry no leading blank, while the prompts around them do. The
// comparisons are by byte, so the difference has to stay.
const std::string kResultsDone =
    "Done! The results shown above have also been outputted to result.txt in "
    "current folder";
const std::string kListingDone =
    "Reformatted adjacent matrix has been outputted to isomat.txt in current "
    "folder";
const std::string kOtherPrompt = " Make connection for the result with which file?";
// Both heading records are expected even when no pair follows them, as in the runs with an isomer
// count below 1.
const std::string kHeadings = records(
    {" The connection between isomers recorded in the two files",
     "      Current file                   Another file"});
const std::string kRelationDone =
    "Done! The relationship shown above has also been outputted to relat.txt "
    "in current folder";
const std::string kEnd = records({" Press Enter to exit", " (press Enter to continue)"});

const std::string kLoadMessage =
    " The fingerprints will be loaded from result.txt directly";

// The one isomer of C20.w0d, as its fingerprint record.
const std::string kC20Record = "           1  -31.5278640450004     ";

// The compute branch's transcript from the listing question to the other
// file's prompt, for the records printed by the isomer loop.
std::string computeBranchRecords(bool listing, const std::string& fingerprint_records) {
  // The fingerprint records are joined in as they are, so the caller passes them already ended by
  // CR LF, or an empty string for a run without isomers. The listing message, if wanted, comes
  // after the result message, and a record of one blank closes the branch in both cases.
  std::string text = records({kListingPrompt, " Please wait..."}) + fingerprint_records +
                     records({kResultsDone});
  if (listing) text += records({kListingDone});
  return text + records({" "});
}

// The adjacency listing that a graph file of one isomer gives: the header,
// then one row of digits per NeighbourRecord with 1 in the neighbours'
// columns.
std::string listingOfOneIsomer(const std::string& graph_file, int atoms) {
  // Builds the expected listing from the graph file itself, so the test does not lean on a stored
  // copy of the program's output. The file must hold at least `atoms` records, with neighbour
  // numbers from 1 to `atoms`, since these index the row directly.
  std::istringstream in(graph_file);
  std::string skipped;
  std::getline(in, skipped);
  // The isomer number is fixed at 1, right-aligned in 12 columns, which is why this helper suits
  // only the first isomer of a file.
  std::string text = "=========== isomer:           1 ===========\r\n";
  for (int k = 0; k < atoms; ++k) {
    // The vertex number is read only to get past it. Rows follow the order of the records, not the
    // vertex numbers.
    int vertex = 0, a = 0, b = 0, c = 0;
    in >> vertex >> a >> b >> c;
    std::string row(static_cast<std::size_t>(atoms), '0');
    // Neighbours count from 1 and columns from 0. With 20 atoms, neighbours 2, 5 and 8 set columns
    // 1, 4 and 7 and give 01001001000000000000.
    for (int m : {a, b, c}) row[static_cast<std::size_t>(m - 1)] = '1';
    text += row + "\r\n";
  }
  return text;
}

std::string readData(const std::string& name) {
  return readFile(std::filesystem::path(KAVENOR_TEST_DATA) / name);
}

// "{}" in `text` stands for the folder's full path.
std::string withFolder(std::string text, const TempFolder& folder) {
  // The folder's path is resolved first, because the reports are expected to show the full path; a
  // temporary folder reached through a symbolic link would otherwise not match.
  const std::string dir = std::filesystem::canonical(folder.path()).string();
  // Each search starts again from the front, so the loop comes to its end only if the folder's
  // path has no "{}" of its own.
  for (std::size_t at = text.find("{}"); at != std::string::npos; at = text.find("{}")) {
    text.replace(at, 2, dir);
  }
  return text;
}

// The two files hold the values 12.5 and -31.527... in opposite order, so isomer 1 must pair with
// 2 and isomer 2 with 1. Isomer 3 has 7.25 against 99 and finds no partner, which brings the
// warning, the advice on the criteria and the question marks in relat.txt, yet still exit status
// 0.
TEST(LoadBranch, WholeRunWithHandMadeFingerprintFiles) {
  ASSERT_EQ(kDescription.size(), 122u);
  TempFolder folder;
  const std::string current =
      records({"           1  -31.5278640450004     ",
               "           2   12.5000000000000     ",
               "           3   7.25000000000000     "});
  const std::string other = records({"           1   12.5000000000000     ",
                                     "           2  -31.5278640450004     ",
                                     "           3   99.0000000000000     "});
  folder.write("result.txt", current);
  folder.write("other.txt", other);

  // There are only five answers, because the load branch asks no listing question; a sixth would
  // shift all that follow it.
  ProgramResult run = runProgram(
      folder.path(), answers({"result.txt", "60", "3", "other.txt", ""}));

  EXPECT_EQ(run.out,
            bannerAndFirstPrompt() + records({kLoadMessage}) + countPrompts() +
                records({kOtherPrompt}) + kHeadings +
                records({"           1           -------->           2",
                         "           2           -------->           1",
                         "Warning: Cannot find connection for isomer           3 of "
                         "current file",
                         kRelationDone, " You may need to lower the criteria for comparison"}) +
                kEnd);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  // The load branch only reads result.txt, so its bytes must be the same after the run.
  EXPECT_EQ(folder.read("result.txt"), current);
  EXPECT_FALSE(folder.exists("isomat.txt"));
  EXPECT_EQ(folder.read("relat.txt"),
            records({"           1           2", "           2           1",
                     "           3  ????????"}));
}

struct ComputeCase {
  const char* label;
  const char* listing_answer;
  bool listing;
};

// GoogleTest finds this overload through the type's namespace and prints the label instead of the
// raw bytes of the struct. The overloads for the other case types do the same.
void PrintTo(const ComputeCase& c, std::ostream* os) { *os << c.label; }

class ComputeBranch : public ::testing::TestWithParam<ComputeCase> {};

// Naming result.txt as the other file matches the run with the result it has just written. The
// pair 1 to 1 can only appear if that file is complete and readable before the comparison opens
// it.
TEST_P(ComputeBranch, WholeRunOnC20MatchedWithItsOwnResult) {
  const ComputeCase& c = GetParam();
  TempFolder folder;
  folder.copyData("C20.w0d");

  ProgramResult run = runProgram(
      folder.path(), answers({"C20.w0d", "20", "1", c.listing_answer, "result.txt", ""}));

  EXPECT_EQ(run.out, bannerAndFirstPrompt() + countPrompts() +
                         computeBranchRecords(c.listing, records({kC20Record})) +
                         records({kOtherPrompt}) + kHeadings +
                         records({"           1           -------->           1",
                                  kRelationDone}) +
                         kEnd);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(folder.read("result.txt"), records({kC20Record}));
  EXPECT_EQ(folder.read("relat.txt"), records({"           1           1"}));
  EXPECT_EQ(folder.exists("isomat.txt"), c.listing);
  if (c.listing) {
    std::string listing = folder.read("isomat.txt");
    EXPECT_EQ(listing, listingOfOneIsomer(readData("C20.w0d"), 20));
    // Checks the size without the help of listingOfOneIsomer: a header of 43 characters and 20
    // rows of 20 digits, each with CR LF, make 45 + 440 = 485 bytes.
    EXPECT_EQ(listing.size(), (43u + 2u) + 20u * (20u + 2u));
  }
}

INSTANTIATE_TEST_SUITE_P(Listing, ComputeBranch,
                         ::testing::Values(ComputeCase{"with_listing", "1", true},
                                           ComputeCase{"without_listing", "0", false}),
                         [](const auto& info) { return info.param.label; });

// The first name typed decides the branch by a blank-padded comparison with
// "result.txt" on the 80-character field; the file is opened by the name
// trimmed of blanks at both ends.
struct NameCase {
  const char* label;
  std::string typed;
  std::string file;      // created in the folder ("" for none)
  std::string contents;  // its bytes
  bool load;             // load branch: message shown, no listing question
  // 0 for a full run, 29 when the named file is missing, 38 when the run would have to overwrite
  // its own input.
  int status;
  std::string report;    // report lines; "{}" stands for the folder's full path
  // Expected bytes of result.txt after the run. It is not compared when the status is 29, so those
  // cases leave it empty.
  std::string result_after;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

// Built from kC20Record, so it must stay below it: constants of one source file are initialised in
// the order they are defined.
const std::string kOneFingerprint = records({kC20Record});
const std::string kC20 = readData("C20.w0d");
// 76 letters and the 4 characters of ".w0d" fill the 80-character field exactly, so whatever is
// typed after them falls outside it.
const std::string kLong80 = std::string(76, 'g') + ".w0d";

class NameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameTest, ChoosesTheBranchAndTheFile) {
  const NameCase& c = GetParam();
  TempFolder folder;
  if (!c.file.empty()) folder.write(c.file, c.contents);

  std::vector<std::string> lines = {c.typed, "20", "1"};
  // Only the compute branch asks about the listing, so the extra answer goes in just for it.
  // Otherwise the "0" would be taken as the other file's name.
  if (!c.load) lines.push_back("0");
  lines.insert(lines.end(), {"result.txt", ""});
  ProgramResult run = runProgram(folder.path(), answers(lines));

  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(reportLines(run.err), withFolder(c.report, folder));
  // A missing first file stops the run before the next prompt, so the banner and the first prompt
  // are the whole output.
  if (c.status == 29) {
    EXPECT_EQ(run.out, bannerAndFirstPrompt());
    return;
  }
  const std::string after_name = run.out.substr(bannerAndFirstPrompt().size());
  // Only the start of the remaining output is compared, since runs with status 38 stop later on
  // while the others go to the end. The start is enough to tell the branches apart: the load
  // message on one side, the listing question on the other.
  const std::string expected_start =
      c.load ? records({kLoadMessage}) + countPrompts() + records({kOtherPrompt})
             : countPrompts() + records({kListingPrompt});
  EXPECT_EQ(after_name.substr(0, expected_start.size()), expected_start);
  EXPECT_EQ(folder.read("result.txt"), c.result_after);
}

const std::string kOwnInput = "kavenor: the file is this run's own input and is kept as it is\n";

// In "junk_after_column_80", 10 letters and 70 blanks fill the field, so "junk" is cut off and the
// name still equals result.txt. In "leading_blank" the comparison fails on the first character,
// but trimming then opens result.txt as the graph file. This is why that file holds the C20 graph
// and must keep it. The capital letter cases need a file system that tells upper from lower case.
INSTANTIATE_TEST_SUITE_P(
    FirstName, NameTest,
    ::testing::Values(
        NameCase{"exact", "result.txt", "result.txt", kOneFingerprint, true, 0, "",
                 kOneFingerprint},
        NameCase{"trailing_blanks", "result.txt   ", "result.txt", kOneFingerprint, true, 0,
                 "", kOneFingerprint},
        NameCase{"junk_after_column_80", "result.txt" + std::string(70, ' ') + "junk",
                 "result.txt", kOneFingerprint, true, 0, "", kOneFingerprint},
        // The compute branch would then replace the very file that slot 10
        // holds: the run refuses to empty its own input.
        NameCase{"leading_blank", " result.txt", "result.txt", kC20, false, 38,
                 kOwnInput + "kavenor: severe (38): error during write, unit 12, file "
                               "{}/result.txt\n",
                 kC20},
        NameCase{"folder_in_front", "./result.txt", "result.txt", kC20, false, 38,
                 kOwnInput + "kavenor: severe (38): error during write, unit 12, file "
                               "{}/result.txt\n",
                 kC20},
        NameCase{"capital_letter", "Result.txt", "Result.txt", kC20, false, 0, "",
                 kOneFingerprint},
        NameCase{"capital_letter_names_another_file", "Result.txt", "result.txt",
                 kOneFingerprint, false, 29,
                 "kavenor: severe (29): file not found, unit 10, file {}/Result.txt\n", ""},
        NameCase{"cut_to_80_characters", kLong80 + "extra.w0d", kLong80, kC20, false, 0, "",
                 kOneFingerprint},
        NameCase{"blanks_around", "   C20.w0d   ", "C20.w0d", kC20, false, 0, "",
                 kOneFingerprint},
        NameCase{"blanks_around_missing", "  missing.w0d  ", "", "", false, 29,
                 "kavenor: severe (29): file not found, unit 10, file {}/missing.w0d\n",
                 ""}),
    [](const auto& info) { return info.param.label; });

// Only a listing answer of exactly 1 after the cut toward zero asks for the
// listing; otherwise "isomat.txt" is neither created nor replaced.
struct ListingCase {
  const char* label;
  const char* answer;
  bool listing;
};

void PrintTo(const ListingCase& c, std::ostream* os) { *os << c.label; }

class ListingAnswer : public ::testing::TestWithParam<ListingCase> {};

TEST_P(ListingAnswer, WritesTheListingOnlyForOne) {
  const ListingCase& c = GetParam();
  const std::string earlier = "an earlier listing\r\n";
  // Running with and without an earlier isomat.txt separates "not created" from "not replaced",
  // and for a listing answer shows that the old content is gone entirely.
  for (bool earlier_listing : {false, true}) {
    SCOPED_TRACE(earlier_listing ? "isomat.txt there before" : "no isomat.txt before");
    TempFolder folder;
    folder.copyData("C20.w0d");
    if (earlier_listing) folder.write("isomat.txt", earlier);

    ProgramResult run = runProgram(
        folder.path(), answers({"C20.w0d", "20", "1", c.answer, "result.txt", ""}));

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // The searched text runs from the listing question to the closing blank record without a gap,
    // so a listing message printed when it should not be would break the match.
    EXPECT_NE(run.out.find(computeBranchRecords(c.listing, records({kC20Record}))),
              std::string::npos);
    if (c.listing) {
      EXPECT_EQ(folder.read("isomat.txt"), listingOfOneIsomer(kC20, 20));
    } else if (earlier_listing) {
      EXPECT_EQ(folder.read("isomat.txt"), earlier);
    } else {
      EXPECT_FALSE(folder.exists("isomat.txt"));
    }
  }
}

// 1.5 is cut to 1 and asks for the listing; 2 and -1 show that a nonzero answer is not enough.
INSTANTIATE_TEST_SUITE_P(Answers, ListingAnswer,
                         ::testing::Values(ListingCase{"one_and_a_half", "1.5", true},
                                           ListingCase{"zero", "0", false},
                                           ListingCase{"two", "2", false},
                                           ListingCase{"minus_one", "-1", false}),
                         [](const auto& info) { return info.param.label; });

// An isomer count below 1 empties every table: nothing is read from either
// file, but both must exist; the output files are created empty.
struct NoIsomerCase {
  const char* label;
  const char* isomers;
  const char* listing_answer;
};

void PrintTo(const NoIsomerCase& c, std::ostream* os) { *os << c.label; }

class NoIsomersComputed : public ::testing::TestWithParam<NoIsomerCase> {};

TEST_P(NoIsomersComputed, ComputeBranchCreatesEmptyFiles) {
  const NoIsomerCase& c = GetParam();
  // A plain text comparison suffices here because the cases answer just "0" or "1"; an answer such
  // as "1.5" would need the cut toward zero.
  const bool listing = std::string(c.listing_answer) == "1";
  TempFolder folder;
  folder.copyData("C20.w0d");
  folder.write("empty.txt", "");
  // An earlier relation is put there so that the empty relat.txt checked below proves the file was
  // replaced, not merely left out.
  folder.write("relat.txt", "an earlier relation\r\n");

  ProgramResult run = runProgram(
      folder.path(), answers({"C20.w0d", "20", c.isomers, c.listing_answer, "empty.txt", ""}));

  EXPECT_EQ(run.out, bannerAndFirstPrompt() + countPrompts() +
                         computeBranchRecords(listing, "") + records({kOtherPrompt}) +
                         kHeadings + records({kRelationDone}) + kEnd);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(folder.read("result.txt"), "");
  EXPECT_EQ(folder.read("relat.txt"), "");
  EXPECT_EQ(folder.exists("isomat.txt"), listing);
  if (listing) {
    EXPECT_EQ(folder.read("isomat.txt"), "");
  }
  EXPECT_EQ(folder.read("C20.w0d"), kC20);
}

INSTANTIATE_TEST_SUITE_P(Counts, NoIsomersComputed,
                         ::testing::Values(NoIsomerCase{"zero_with_listing", "0", "1"},
                                           NoIsomerCase{"zero", "0", "0"},
                                           NoIsomerCase{"negative_with_listing", "-3", "1"},
                                           NoIsomerCase{"negative", "-3", "0"}),
                         [](const auto& info) { return info.param.label; });

// Neither file can be read as fingerprints, so the clean end with status 0 shows that no record
// was asked for. The result file also keeps its text, while relat.txt is created empty.
TEST(NoIsomers, LoadBranchReadsNeitherFile) {
  TempFolder folder;
  folder.write("result.txt", "not a fingerprint file\r\n");
  folder.write("other.txt", "nor is this\r\n");

  ProgramResult run =
      runProgram(folder.path(), answers({"result.txt", "60", "0", "other.txt", ""}));

  EXPECT_EQ(run.out, bannerAndFirstPrompt() + records({kLoadMessage}) + countPrompts() +
                         records({kOtherPrompt}) + kHeadings + records({kRelationDone}) +
                         kEnd);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(folder.read("result.txt"), "not a fingerprint file\r\n");
  EXPECT_EQ(folder.read("relat.txt"), "");
  EXPECT_FALSE(folder.exists("isomat.txt"));
}

// Fixes the order of the steps: result.txt already exists, empty, when the other file fails to
// open, and relat.txt is not created until that opening has succeeded.
TEST(NoIsomers, OtherFileMustStillExist) {
  TempFolder folder;
  folder.copyData("C20.w0d");

  ProgramResult run =
      runProgram(folder.path(), answers({"C20.w0d", "20", "0", "0", "absent.txt", ""}));

  EXPECT_EQ(run.status, 29);
  EXPECT_EQ(reportLines(run.err),
            withFolder("kavenor: severe (29): file not found, unit 10, file {}/absent.txt\n",
                       folder));
  EXPECT_EQ(folder.read("result.txt"), "");
  EXPECT_FALSE(folder.exists("relat.txt"));
}

// In the load branch the atom count only sizes arrays that stay unused.
TEST(LoadBranch, AtomCountBelowOneChangesNothing) {
  // One isomer is still loaded and paired with itself, so the run does real work with a count of 0
  // or -7 and must not fail or skip the pair.
  for (const char* atoms : {"0", "-7"}) {
    SCOPED_TRACE(atoms);
    TempFolder folder;
    folder.write("result.txt", kOneFingerprint);
    ProgramResult run =
        runProgram(folder.path(), answers({"result.txt", atoms, "1", "result.txt", ""}));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(folder.read("relat.txt"), records({"           1           1"}));
  }
}

}  // namespace
}  // namespace kavenor::testing
