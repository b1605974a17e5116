// The run-time stops that a user of the dialogue meets: missing files, the
// end of the answers, answers that are no integer, and counts too large to
// size the arrays. Each ends the run with one report line on standard error
// and the stop's number as exit status, right after the prompt concerned.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace kavenor::testing {
namespace {

const std::string kOneFingerprint = "           1  -31.5278640450004     \r\n";
const std::string kTwoFingerprints =
    kOneFingerprint + "           2   12.5000000000000     \r\n";

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// "{}" in `text` stands for the folder's full path.
std::string withFolder(std::string text, const TempFolder& folder) {
  const std::string dir = std::filesystem::canonical(folder.path()).string();
  for (std::size_t at = text.find("{}"); at != std::string::npos; at = text.find("{}")) {
    text.replace(at, 2, dir);
  }
  return text;
}

const std::string kEndOfInput =
    "kavenor: severe (24): end-of-file during read, unit -4, file CONIN$\n";
const std::string kSyntax =
    "kavenor: severe (59): list-directed I/O syntax error, unit -4, file CONIN$\n";
const std::string kConversion =
    "kavenor: severe (64): input conversion error, unit -4, file CONIN$\n";
const std::string kSizeOverflow =
    "kavenor: severe (179): Cannot allocate array - overflow on array size calculation.\n";
const std::string kOutOfMemory = "kavenor: severe (41): insufficient virtual memory\n";

const std::string kNamePrompt = " Input filename\r\n";
const std::string kAtomsPrompt = " Input number of atoms\r\n";
const std::string kIsomersPrompt = " Input number of isomers recorded in this file\r\n";
const std::string kListingPrompt =
    " If also output reformatted adjacent matrix? 0/1=no/yes\r\n";
const std::string kOtherPrompt = " Make connection for the result with which file?\r\n";

// A stop at a typed answer: the folder holds C20.w0d and a "result.txt" of
// two fingerprint records.
struct AnswerCase {
  const char* label;
  std::vector<std::string> lines;
  int status;
  std::string report;
  std::string last_prompt;  // standard output ends with it
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.label; }

class AnswerStop : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerStop, EndsTheRunAfterThePrompt) {
  const AnswerCase& c = GetParam();
  TempFolder folder;
  folder.copyData("C20.w0d");
  folder.write("result.txt", kTwoFingerprints);

  ProgramResult run = runProgram(folder.path(), answers(c.lines));

  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(reportLines(run.err), c.report);
  EXPECT_TRUE(endsWith(run.out, c.last_prompt)) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    EndOfInput, AnswerStop,
    ::testing::Values(
        AnswerCase{"at_first_name", {}, 24, kEndOfInput, kNamePrompt},
        AnswerCase{"at_atom_count", {"C20.w0d"}, 24, kEndOfInput, kAtomsPrompt},
        AnswerCase{"after_blank_lines", {"C20.w0d", "", "  "}, 24, kEndOfInput,
                   kAtomsPrompt},
        AnswerCase{"sub_byte_line", {"C20.w0d", "\x1a"}, 24, kEndOfInput, kAtomsPrompt},
        AnswerCase{"at_isomer_count", {"C20.w0d", "20"}, 24, kEndOfInput, kIsomersPrompt},
        AnswerCase{"at_listing_answer", {"C20.w0d", "20", "1"}, 24, kEndOfInput,
                   kListingPrompt},
        AnswerCase{"at_other_name_after_computing", {"C20.w0d", "20", "1", "0"}, 24,
                   kEndOfInput, kOtherPrompt},
        AnswerCase{"at_other_name_after_loading", {"result.txt", "20", "2"}, 24,
                   kEndOfInput, kOtherPrompt}),
    [](const auto& info) { return info.param.label; });

INSTANTIATE_TEST_SUITE_P(
    NotAnInteger, AnswerStop,
    ::testing::Values(
        AnswerCase{"word_for_atoms", {"C20.w0d", "abc"}, 59, kSyntax, kAtomsPrompt},
        AnswerCase{"logical_for_atoms", {"C20.w0d", "T"}, 64, kConversion, kAtomsPrompt},
        AnswerCase{"beyond_32_bits_for_atoms", {"C20.w0d", "99999999999"}, 64, kConversion,
                   kAtomsPrompt},
        AnswerCase{"sign_alone_for_isomers", {"C20.w0d", "20", "-"}, 59, kSyntax,
                   kIsomersPrompt},
        AnswerCase{"beyond_32_bits_for_isomers", {"C20.w0d", "20", "2147483648"}, 64,
                   kConversion, kIsomersPrompt},
        AnswerCase{"word_for_listing", {"C20.w0d", "20", "1", "yes"}, 59, kSyntax,
                   kListingPrompt}),
    [](const auto& info) { return info.param.label; });

// A first name that cannot be opened stops the run before any count is
// asked; the report names the file by its full path.
struct CurrentFileCase {
  const char* label;
  std::string typed;
  int status;
  std::string report;  // "{}" stands for the folder's full path
  bool error_on_terminal = false;
};

void PrintTo(const CurrentFileCase& c, std::ostream* os) { *os << c.label; }

class CurrentFileStop : public ::testing::TestWithParam<CurrentFileCase> {};

TEST_P(CurrentFileStop, ComesBeforeAnyCount) {
  const CurrentFileCase& c = GetParam();
  TempFolder folder;
  std::filesystem::create_directory(folder / "sub");

  ProgramOptions options;
  options.error_on_terminal = c.error_on_terminal;
  ProgramResult run = runProgram(folder.path(), answers({c.typed, "20", "1", "0"}), options);

  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(reportLines(run.err), withFolder(c.report, folder));
  EXPECT_TRUE(endsWith(run.out, kNamePrompt)) << run.out;
  EXPECT_FALSE(folder.exists("result.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    FirstName, CurrentFileStop,
    ::testing::Values(
        CurrentFileCase{"missing", "nothing.w0d", 29,
                        "kavenor: severe (29): file not found, unit 10, file "
                        "{}/nothing.w0d\n"},
        CurrentFileCase{"folder_on_the_path_missing", "no/such/C20.w0d", 29,
                        "kavenor: severe (29): file not found, unit 10, file "
                        "{}/no/such/C20.w0d\n"},
        CurrentFileCase{"a_folder", "sub", 30,
                        "kavenor: Is a directory\n"
                        "kavenor: severe (30): open failure, unit 10, file {}/sub\n"},
        // A name from a list of file names must not drive the user's terminal,
        // while scripts that read the report from a pipe get the bytes as typed.
        CurrentFileCase{"control_bytes_as_typed_for_scripts", "\x1b[31m\tred\x7f", 29,
                        "kavenor: severe (29): file not found, unit 10, file "
                        "{}/\x1b[31m\tred\x7f\n"},
        CurrentFileCase{"control_bytes_as_question_marks_on_a_terminal",
                        "\x1b[31m\tred\x7f", 29,
                        "kavenor: severe (29): file not found, unit 10, file "
                        "{}/?[31m?red?\n",
                        true}),
    [](const auto& info) { return info.param.label; });

// A blank line gives an empty name, which the platform reports missing.
TEST(CurrentFileStop, BlankNameIsMissing) {
  TempFolder folder;
  ProgramResult run = runProgram(folder.path(), answers({"    ", "20"}));
  EXPECT_EQ(run.status, 29);
  const std::string report = reportLines(run.err);
  EXPECT_EQ(report.rfind("kavenor: severe (29): file not found, unit 10, file ", 0), 0u)
      << report;
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1);
  EXPECT_TRUE(endsWith(run.out, kNamePrompt)) << run.out;
}

// A stop while the other file is opened or loaded comes before "relat.txt"
// is replaced: an earlier one stays as it was, and "result.txt" is complete.
struct OtherFileCase {
  const char* label;
  std::string other_name;
  std::string other_contents;  // not created when other_name is "absent.txt"
  int status;
  std::string report;          // "{}" stands for the folder's full path
};

void PrintTo(const OtherFileCase& c, std::ostream* os) { *os << c.label; }

class OtherFileStop : public ::testing::TestWithParam<OtherFileCase> {};

TEST_P(OtherFileStop, LeavesAnEarlierRelationFile) {
  const OtherFileCase& c = GetParam();
  const std::string earlier = "           9           9\r\n";
  TempFolder folder;
  folder.copyData("C20.w0d");
  folder.write("relat.txt", earlier);
  if (c.other_name != "absent.txt") folder.write(c.other_name, c.other_contents);

  ProgramResult run =
      runProgram(folder.path(), answers({"C20.w0d", "20", "1", "0", c.other_name, ""}));

  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(reportLines(run.err), withFolder(c.report, folder));
  EXPECT_TRUE(endsWith(run.out, kOtherPrompt)) << run.out;
  EXPECT_EQ(folder.read("relat.txt"), earlier);
  EXPECT_EQ(folder.read("result.txt"), kOneFingerprint);
}

INSTANTIATE_TEST_SUITE_P(
    Steps9To12, OtherFileStop,
    ::testing::Values(
        OtherFileCase{"missing", "absent.txt", "", 29,
                      "kavenor: severe (29): file not found, unit 10, file {}/absent.txt\n"},
        OtherFileCase{"empty", "empty.txt", "", 24,
                      "kavenor: severe (24): end-of-file during read, unit 10, file "
                      "{}/empty.txt\n"},
        OtherFileCase{"word_for_fingerprint", "words.txt", "1 abc\r\n", 59,
                      "kavenor: severe (59): list-directed I/O syntax error, unit 10, file "
                      "{}/words.txt\n"},
        OtherFileCase{"logical_for_fingerprint", "logical.txt", "1 F\r\n", 64,
                      "kavenor: severe (64): input conversion error, unit 10, file "
                      "{}/logical.txt\n"}),
    [](const auto& info) { return info.param.label; });

// The arrays are sized in the load branch too, so a count whose array size
// in bytes exceeds the unsigned 32-bit range stops the run there, while the
// largest count below it passes the size check. With the address space
// limited, such a count fails at the allocation instead.
struct SizeCase {
  const char* label;
  const char* atoms;
  const char* isomers;
  bool limit_memory;
  int status;
  std::string report;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.label; }

class ArraySize : public ::testing::TestWithParam<SizeCase> {};

// Leaves room for the program itself, not for one array of 4 GiB.
void limitAddressSpace() {
  const rlim_t three_gigabytes = rlim_t{3} << 30;
  rlimit limit{three_gigabytes, three_gigabytes};
  ::setrlimit(RLIMIT_AS, &limit);
}

TEST_P(ArraySize, ChecksTheByteSizeBeforeAskingForMemory) {
  const SizeCase& c = GetParam();
  TempFolder folder;
  folder.write("result.txt", kOneFingerprint);
  ProgramOptions options;
  if (c.limit_memory) options.in_child = limitAddressSpace;

  ProgramResult run = runProgram(
      folder.path(), answers({"result.txt", c.atoms, c.isomers, "result.txt", ""}), options);

  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(reportLines(run.err), c.report);
  EXPECT_TRUE(endsWith(run.out, kIsomersPrompt)) << run.out;
  EXPECT_FALSE(folder.exists("relat.txt"));
  EXPECT_EQ(folder.read("result.txt"), kOneFingerprint);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, ArraySize,
    ::testing::Values(
        SizeCase{"matrix_too_large", "23171", "1", false, 179, kSizeOverflow},
        SizeCase{"tables_too_large", "7", "536870912", false, 179, kSizeOverflow},
        SizeCase{"matrix_too_large_with_little_memory", "23171", "1", true, 179,
                 kSizeOverflow},
        SizeCase{"largest_matrix_with_little_memory", "23170", "1", true, 41, kOutOfMemory},
        SizeCase{"largest_tables_with_little_memory", "7", "536870911", true, 41,
                 kOutOfMemory}),
    [](const auto& info) { return info.param.label; });

// Whether this machine lets one process map `bytes` of untouched memory.
bool canMap(std::uint64_t bytes) {
  void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return false;
  ::munmap(memory, bytes);
  return true;
}

TEST(ArraySizeCheck, LargestMatrixPassesAndTheLoadBranchGoesOn) {
  const std::uint64_t matrix_bytes = 23170ull * 23170ull * 8ull;
  ASSERT_LE(matrix_bytes, 0xFFFFFFFFull);
  if (!canMap(matrix_bytes)) GTEST_SKIP() << "this machine cannot map 4 GiB";
  TempFolder folder;
  folder.write("result.txt", kOneFingerprint);

  ProgramResult run =
      runProgram(folder.path(), answers({"result.txt", "23170", "1", "result.txt", ""}));

  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(endsWith(run.out, " Press Enter to exit\r\n (press Enter to continue)\r\n"));
  EXPECT_EQ(folder.read("relat.txt"), "           1           1\r\n");
}

}  // namespace
}  // namespace kavenor::testing
