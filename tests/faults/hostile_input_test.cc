// Answers and graph files that are anything but what the dialogue asks for:
// each run ends in its documented stop, with the records completed before it
// kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "faults/fault_support.h"

namespace kavenor::testing {
namespace {

namespace fs = std::filesystem;

const std::string kC20Record = "           1  -31.5278640450004     \r\n";
const std::string kTenMegabytes(10'000'000, 'x');

std::string c20() { return dataText("C20.w0d"); }

// Bytes of a fixed pseudo-random sequence (the low byte of each output of
// std::mt19937, whose sequence the standard fixes).
std::string randomBytes(std::size_t count) {
  std::mt19937 engine(2026);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(engine() & 0xFF);
  return bytes;
}

std::string replaced(std::string text, char from, char to) {
  for (char& c : text) {
    if (c == from) c = to;
  }
  return text;
}

// The graph file of the dodecahedron with its record `line` (from 0)
// replaced by `record`.
std::string c20WithRecord(std::size_t line, const std::string& record) {
  std::string text = c20();
  std::size_t start = 0;
  for (std::size_t i = 0; i < line; ++i) start = text.find('\n', start) + 1;
  return text.replace(start, text.find('\n', start) - start, record);
}

const char kConsoleEnd[] = "kavenor: severe (24): end-of-file during read, unit -4, file CONIN$\n";
const char kGraphEnd[] = "kavenor: severe (24): end-of-file during read, unit 10, file {folder}/graph.w0d\n";
const char kGraphSyntax[] =
    "kavenor: severe (59): list-directed I/O syntax error, unit 10, file {folder}/graph.w0d\n";

struct HostileCase {
  const char* name;
  std::string graph;  // written as graph.w0d when not empty
  std::string input;
  int status;
  std::string report;          // "{folder}" stands for the folder's full path
  const std::string* result;   // result.txt as it must be left, when set
};

// Test listings show a case by its name, not by its bytes.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

const std::string kNoRecords;

class HostileInput : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileInput, EndsInItsDocumentedStop) {
  const HostileCase& c = GetParam();
  TempFolder folder;
  folder.copyData("C20.w0d");
  if (!c.graph.empty()) folder.write("graph.w0d", c.graph);

  ProgramResult run = runProgram(folder.path(), c.input);

  EXPECT_EQ(run.status, c.status) << run.err.substr(0, 400);
  EXPECT_EQ(reportLines(run.err), inFolder(c.report, folder));
  if (c.result != nullptr) {
    EXPECT_EQ(folder.read("result.txt"), *c.result);
  }
}

// What the random graph file's expected stop rests on.
TEST(RandomGraphFile, SecondRecordBeginsWithAByteThatNoNumberHolds) {
  std::string bytes = randomBytes(65536);
  std::size_t second = bytes.find('\n') + 1;
  ASSERT_GT(second, 0u);
  EXPECT_GE(static_cast<unsigned char>(bytes[second]), 0x80);
}

const std::string kUpToTheCounts = answers({"graph.w0d", "20", "1", "0"});

INSTANTIATE_TEST_SUITE_P(
    TenMegabyteAnswer, HostileInput,
    ::testing::Values(
        // The name field takes the first 80 bytes of the line.
        HostileCase{"AsTheFileName", "", answers({kTenMegabytes}), 29,
                    "kavenor: severe (29): file not found, unit 10, file {folder}/" +
                        kTenMegabytes.substr(0, 80) + "\n",
                    nullptr},
        HostileCase{"OfDigitsAsACount", "", answers({"C20.w0d", std::string(10'000'000, '9')}),
                    64, "kavenor: severe (64): input conversion error, unit -4, file CONIN$\n",
                    nullptr},
        HostileCase{"OfLettersAsACount", "", answers({"C20.w0d", kTenMegabytes}), 59,
                    "kavenor: severe (59): list-directed I/O syntax error, unit -4, file CONIN$\n",
                    nullptr}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    GraphFile, HostileInput,
    ::testing::Values(
        // The first record of a block is skipped whatever it holds; the
        // second begins with a byte above 127, which no number holds.
        HostileCase{"OfRandomBytes", randomBytes(65536), kUpToTheCounts, 59, kGraphSyntax,
                    &kNoRecords},
        // Without a line end the whole file is the skipped record.
        HostileCase{"OfRandomBytesWithoutLineEnd", replaced(randomBytes(65536), '\n', ' '),
                    kUpToTheCounts, 24, kGraphEnd, &kNoRecords},
        HostileCase{"WithCarriageReturnsOnly", replaced(c20(), '\n', '\r'), kUpToTheCounts, 24,
                    kGraphEnd, &kNoRecords},
        HostileCase{"WithANulByteInAValue", c20WithRecord(3, std::string("  3\0   1   7   8", 16)),
                    kUpToTheCounts, 59, kGraphSyntax, &kNoRecords},
        HostileCase{"WithASubByteLineInTheSecondBlock", c20() + appendedBlocks(c20WithRecord(5, "\x1a")),
                    answers({"graph.w0d", "20", "2", "0"}), 24, kGraphEnd, &kC20Record},
        HostileCase{"WithASubByteAndCrLineInTheFirstBlock", c20WithRecord(2, "\x1a\r"),
                    kUpToTheCounts, 24, kGraphEnd, &kNoRecords}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    ControlBytesAsAnswers, HostileInput,
    ::testing::Values(
        HostileCase{"NulAfterACount", "", answers({"C20.w0d", std::string("20\0", 3)}), 59,
                    "kavenor: severe (59): list-directed I/O syntax error, unit -4, file CONIN$\n",
                    nullptr},
        // No path of the platform holds a NUL byte.
        HostileCase{"NulInsideAFileName", "", answers({std::string("C20.w0d\0x", 9)}), 43,
                    "kavenor: severe (43): file name specification error, unit 10, file {folder}/C20.w0d" +
                        std::string("\0x\n", 3),
                    nullptr},
        HostileCase{"SubByteAndCrAsACount", "", answers({"C20.w0d", "\x1a\r"}), 24, kConsoleEnd,
                    nullptr}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kavenor::testing
