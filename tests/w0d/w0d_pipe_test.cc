// kavenor on what kavenor-w0d writes: the converted file gives the shipped
// file's result, and reading the converter's output through a named pipe,
// through process substitution (/dev/fd/N) or from xz through a pipe gives
// the bytes of reading the file, with the answers on standard input.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

#include "support/text_compare.h"
#include "w0d/w0d_support.h"

namespace kavenor::testing {
namespace {

// The answers of a compute run of `file` (C40: 40 atoms, 40 isomers),
// without the listing, matched against its own result.txt.
std::string answersFor(const std::string& file) {
  return answers({file, "40", "40", "0", "result.txt", ""});
}

struct KavenorRun {
  ProgramResult result;
  std::string fingerprints;  // result.txt
  std::string relation;      // relat.txt
};

// The run that ended with `result`, with the files it wrote in `folder`.
KavenorRun filesOf(const TempFolder& folder, ProgramResult result) {
  return {std::move(result), folder.read("result.txt"), folder.read("relat.txt")};
}

KavenorRun kavenorOn(const TempFolder& folder, const std::string& file) {
  return filesOf(folder, runProgram(folder.path(), answersFor(file)));
}

// kavenor reading shipped.w0d, made a named pipe, into which the shell
// command `writer` writes in the background ($1 is kavenor-w0d); the
// file of that name is kept as kept.w0d. The status is kavenor's, or 99
// when the writer failed.
KavenorRun kavenorThroughNamedPipe(const TempFolder& folder, const std::string& writer) {
  std::filesystem::rename(folder / "shipped.w0d", folder / "kept.w0d");
  return filesOf(folder, runScript(folder,
                                   "mkfifo shipped.w0d && { " + writer +
                                       " > shipped.w0d & } && \"$2\"; "
                                       "status=$?; wait $! || status=99; exit $status",
                                   answersFor("shipped.w0d")));
}

// Holds when two runs wrote the same bytes everywhere.
void expectSameRun(const KavenorRun& expected, const KavenorRun& actual) {
  EXPECT_EQ(actual.result.status, expected.result.status);
  EXPECT_TRUE(sameBytes("standard output", expected.result.out, actual.result.out));
  EXPECT_TRUE(sameBytes("standard error", expected.result.err, actual.result.err));
  EXPECT_TRUE(sameBytes("result.txt", expected.fingerprints, actual.fingerprints));
  EXPECT_TRUE(sameBytes("relat.txt", expected.relation, actual.relation));
}

class W0dPipe : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.copyData("C40.w0d", "shipped.w0d");
    folder_.copyData("tests/data/planar/C40.pc", "C40.pc");
    reference_ = kavenorOn(folder_, "shipped.w0d");
    ASSERT_EQ(reference_.result.status, 0) << reference_.result.err;
    ASSERT_EQ(std::count(reference_.fingerprints.begin(), reference_.fingerprints.end(), '\n'), 40);
  }

  TempFolder folder_;
  KavenorRun reference_;
};

TEST_F(W0dPipe, TheConvertedFileGivesTheShippedFilesResult) {
  const ProgramResult converted = runW0d(folder_, {"-o", "converted.w0d", "C40.pc"});
  ASSERT_EQ(converted.status, 0) << converted.err;
  expectSameRun(reference_, kavenorOn(folder_, "converted.w0d"));
}

TEST_F(W0dPipe, ANamedPipeGivesTheBytesOfTheFile) {
  expectSameRun(reference_, kavenorThroughNamedPipe(folder_, "\"$1\" C40.pc 2> w0d.err"));
  EXPECT_EQ(folder_.read("w0d.err"), "kavenor-w0d: 40 graphs of 40 vertices\n");
}

TEST_F(W0dPipe, ProcessSubstitutionGivesTheBytesOfTheFile) {
  // The name kavenor is given is /dev/fd/N, so its messages (if any) would
  // name it: the reference run reads the same name from the file.
  const ProgramResult through_file = runScript(
      folder_, "exec 7< shipped.w0d; \"$2\"", answersFor("/dev/fd/7"));
  ASSERT_EQ(through_file.status, 0) << through_file.err;
  const KavenorRun reference = filesOf(folder_, through_file);
  const ProgramResult through_pipe = runScript(
      folder_, "exec bash -c 'exec 7< <(\"$0\" C40.pc 2> w0d.err); \"$1\"' \"$1\" \"$2\"",
      answersFor("/dev/fd/7"));
  expectSameRun(reference, filesOf(folder_, through_pipe));
  expectSameRun(reference_, reference);
  EXPECT_EQ(folder_.read("w0d.err"), "kavenor-w0d: 40 graphs of 40 vertices\n");
}

TEST_F(W0dPipe, ACompressedGraphFileThroughAPipeGivesTheBytesOfTheFile) {
  const ProgramResult packed = runScript(folder_, "xz -9 -c shipped.w0d > C40.w0d.xz");
  ASSERT_EQ(packed.status, 0) << packed.err;
  expectSameRun(reference_, kavenorThroughNamedPipe(folder_, "xz -dc C40.w0d.xz"));
}

}  // namespace
}  // namespace kavenor::testing
