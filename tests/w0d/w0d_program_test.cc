// kavenor-w0d end to end: the real binary in a temporary folder, the
// shipped planar code converted byte for byte, the counts, the refusals of
// broken input with what stays written, usage and file errors.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/planar_code_bytes.h"
#include "support/text_compare.h"
#include "w0d/w0d_support.h"

namespace kavenor::testing {
namespace {

constexpr std::size_t kTextHeader = 24;  // ">>writegraph0d planar<<\n"
constexpr std::size_t kPlanarHeader = 15;  // ">>planar_code<<"

// The isomer text of a cubic graph of n atoms below 1000: 16 n + 2 bytes.
constexpr std::size_t isomerBytes(std::size_t atoms) { return 16 * atoms + 2; }

// Leaves the graphs alone, so that they can follow those of another file under its header. It fits
// only files with the 15-byte header, not those with the longer le and be ones.
std::string withoutHeader(const std::string& planar) { return planar.substr(kPlanarHeader); }

// One conversion with its known result: `planar` is a name in tests/data/planar, `text` the graph
// file expected from it, and `count` what standard error says after the program's name.
struct Shipped {
  const char* planar;
  const char* text;
  const char* count;
};

// The two-byte forms of C40, in either byte order, share C40.w0d with the one-byte form, so the
// width and order of the input's numbers must leave no trace in the text. C20 and C24 hold one
// graph each and so cover the singular of the report.
const Shipped kShipped[] = {
    {"C20.pc", "C20.w0d", "1 graph of 20 vertices"},
    {"C24.pc", "C24.w0d", "1 graph of 24 vertices"},
    {"C28.pc", "C28.w0d", "2 graphs of 28 vertices"},
    {"C30.pc", "C30.w0d", "3 graphs of 30 vertices"},
    {"C36.pc", "C36.w0d", "15 graphs of 36 vertices"},
    {"C40.pc", "C40.w0d", "40 graphs of 40 vertices"},
    {"C40.other-generator.pc", "C40.other-generator.w0d", "40 graphs of 40 vertices"},
    {"C40.twobyte-le.pc", "C40.w0d", "40 graphs of 40 vertices"},
    {"C40.twobyte-be.pc", "C40.w0d", "40 graphs of 40 vertices"},
    {"C50.pc", "C50.w0d", "271 graphs of 50 vertices"},
    {"C60.pc", "C60.w0d", "1812 graphs of 60 vertices"},
};

// Each file is converted twice, once by name and once from standard input with no argument at all.
// Both ways have to give the same text and the same report, which does not name the input.
TEST(W0dProgram, ConvertsEveryShippedFileByteForByteFromAFileAndFromStandardInput) {
  for (const Shipped& file : kShipped) {
    SCOPED_TRACE(file.planar);
    TempFolder folder;
    folder.copyData("tests/data/planar/" + std::string(file.planar), "in.pc");
    const std::string expected = shippedGraphFile(file.text);
    // An empty expected text would agree with a program that wrote nothing, so the test ends here
    // in that case.
    ASSERT_FALSE(expected.empty());
    const std::string report = "kavenor-w0d: " + std::string(file.count) + "\n";
    const ProgramResult from_file = runW0d(folder, {"in.pc"});
    EXPECT_EQ(from_file.status, 0);
    EXPECT_TRUE(sameBytes("the text from the file", expected, from_file.out));
    EXPECT_EQ(from_file.err, report);
    const ProgramResult from_input = runW0d(folder, {}, planarFile(file.planar));
    EXPECT_EQ(from_input.status, 0);
    EXPECT_TRUE(sameBytes("the text from standard input", expected, from_input.out));
    EXPECT_EQ(from_input.err, report);
  }
}

// With -o the text leaves standard output empty, while the count stays on standard error. The file
// already holds something, so the comparison also shows that its old bytes are replaced and not
// added to.
TEST(W0dProgram, WritesToTheFileThatDashOGives) {
  TempFolder folder;
  folder.copyData("tests/data/planar/C60.pc", "C60.pc");
  folder.write("C60.w0d", "an earlier file, longer than nothing");
  const ProgramResult r = runW0d(folder, {"-o", "C60.w0d", "C60.pc"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "kavenor-w0d: 1812 graphs of 60 vertices\n");
  EXPECT_TRUE(sameBytes("C60.w0d", shippedGraphFile("C60.w0d"), folder.read("C60.w0d")));
}

TEST(W0dProgram, CountsPerVertexCountWithoutText) {
  // The graph of 20 vertices stands between two groups of 40, so the counts have to be added up
  // per vertex count (40 + 40 = 80) and listed from the smallest vertex count up, not in the order
  // of the input.
  const std::string mixed = planarFile("C40.pc") + withoutHeader(planarFile("C20.pc")) +
                            withoutHeader(planarFile("C40.pc"));
  const struct {
    const char* name;
    std::string input;
    std::string count;
  } cases[] = {
      {"C60", planarFile("C60.pc"), "1812 graphs of 60 vertices\n"},
      {"mixed", mixed, "1 graph of 20 vertices\n80 graphs of 40 vertices\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const ProgramResult counted = runW0d(folder, {"--count"}, c.input);
    EXPECT_EQ(counted.status, 0);
    EXPECT_EQ(counted.out, c.count);
    EXPECT_EQ(counted.err, "");
    // A conversion reports the same lines on standard error.
    const ProgramResult converted = runW0d(folder, {"-"}, c.input);
    EXPECT_EQ(converted.status, 0);
    std::string report;
    // Puts the program's name before each line of the count, which makes two report lines for the
    // mixed input. Every count in the table has to end in an LF: without one, find would give
    // npos, `end` would become 0 and the loop would not finish.
    for (std::size_t at = 0; at < c.count.size();) {
      const std::size_t end = c.count.find('\n', at) + 1;
      report += "kavenor-w0d: " + c.count.substr(at, end - at);
      at = end;
    }
    EXPECT_EQ(converted.err, report);
  }
}

TEST(W0dProgram, MixedVertexCountsFollowOneAnotherUnderOneHeader) {
  TempFolder folder;
  const std::string input =
      planarFile("C20.pc") + withoutHeader(planarFile("C24.pc"));
  const ProgramResult r = runW0d(folder, {}, input);
  EXPECT_EQ(r.status, 0);
  // The second reference loses its header, because the text carries a single one however many
  // vertex counts follow it.
  EXPECT_TRUE(sameBytes("the text", shippedGraphFile("C20.w0d") +
                                        shippedGraphFile("C24.w0d").substr(kTextHeader),
                        r.out));
}

// An input that has to be refused. The report counts graphs from 1 and bytes from 0; `whole` and
// `atoms` together fix the length of the text written before the fault. Where `whole` is 0,
// `atoms` has no effect.
struct Refusal {
  const char* name;
  std::string input;
  std::string report;    // standard error after "kavenor-w0d: standard input: "
  std::size_t whole;     // whole isomers written before the fault
  std::size_t atoms;     // of each of them
};

// The offsets follow from the sizes. A C40 graph takes 1 + 40 x 4 = 161 bytes, so graph 40 begins
// at 15 + 39 x 161 = 6294, and the input short of 5 bytes ends at 6450. A cube takes 33 bytes, so
// the triangle begins at 81 and its first list at 82. The second C40 graph begins at 176: there
// its vertex count, 0x28, is put back unchanged, and the neighbour at 177 becomes 0x29, which is
// 41.
std::vector<Refusal> refusals() {
  const std::string c40 = planarFile("C40.pc");  // 15 + 40 x 161 bytes
  // Well-formed planar code with two neighbours at each vertex, so what stops the conversion is
  // the degree and not a damaged record.
  const std::string triangle = planarGraph({{2, 3}, {1, 3}, {1, 2}});
  const std::string torn_at = "the input ends inside the graph, which begins at byte ";
  const std::string not_planar =
      "not planar code: the header is none of >>planar_code<<, >>planar_code le<< and "
      ">>planar_code be<<";
  return {
      {"empty input", "", "graph 1, byte 0: empty input: no header and no graph", 0, 0},
      {"graph-file text", shippedGraphFile("C20.w0d"), "graph 1, byte 2: " + not_planar, 0, 0},
      {"torn last graph", c40.substr(0, c40.size() - 5),
       "graph 40, byte 6450: " + torn_at + "6294", 39, 40},
      {"non-cubic graph after two isomers",
       ">>planar_code<<" + planarGraph(cube()) + planarGraph(cube()) + triangle,
       "graph 3, byte 82: vertex 1 has 2 neighbours, not 3: kavenor reads three neighbours an atom",
       2, 8},
      {"vertex of degree 4 in the 2-byte form",
       planarGraph({{2, 3, 4, 5}, {1, 3, 5}, {1, 4, 2}, {1, 5, 3}, {1, 2, 4}},
                   PlanarForm::kLittleEndian),
       "graph 1, byte 3: vertex 1 has 4 neighbours, not 3: kavenor reads three neighbours an atom",
       0, 0},
      {"neighbour out of range in the second graph",
       c40.substr(0, kPlanarHeader + 161) + std::string(1, '\x28') + std::string(1, '\x29') +
           c40.substr(kPlanarHeader + 161 + 2),
       "graph 2, byte 177: vertex 1 lists neighbour 41, outside 1 to 40", 1, 40},
  };
}

TEST(W0dProgram, RefusesBrokenInputAndKeepsTheWholeIsomersBeforeIt) {
  for (const Refusal& refusal : refusals()) {
    SCOPED_TRACE(refusal.name);
    TempFolder folder;
    const ProgramResult r = runW0d(folder, {}, refusal.input);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "kavenor-w0d: standard input: " + refusal.report +
                         "\nkavenor-w0d: the text written holds the " +
                         std::to_string(refusal.whole) +
                         (refusal.whole == 1 ? " whole isomer" : " whole isomers") +
                         " before that graph\n");
    // The header is written even when no isomer follows, so the shortest text has 24 bytes. The
    // torn C40 input gives 24 + 39 x 642 = 25062.
    const std::size_t length = kTextHeader + refusal.whole * isomerBytes(refusal.atoms);
    ASSERT_EQ(r.out.size(), length);
    // An isomer's text ends in a line with a lone 0; with no isomer written the text ends in the
    // header instead.
    EXPECT_TRUE(r.out.ends_with("\n0\n") || refusal.whole == 0);
    EXPECT_EQ(r.out.substr(0, kTextHeader), ">>writegraph0d planar<<\n");
    // The count refuses it too, and writes nothing.
    const ProgramResult counted = runW0d(folder, {"--count"}, refusal.input);
    EXPECT_EQ(counted.status, 2);
    EXPECT_EQ(counted.out, "");
    // The second report line is absent here because it speaks of written text, and a count writes
    // none, not even for the graphs before the fault.
    EXPECT_EQ(counted.err, "kavenor-w0d: standard input: " + refusal.report + "\n");
  }
}

TEST(W0dProgram, TheTextBeforeATornGraphIsTheShippedFilesBeginning) {
  TempFolder folder;
  const std::string c40 = planarFile("C40.pc");
  const ProgramResult r = runW0d(folder, {}, c40.substr(0, c40.size() - 5));
  // The reference is cut to the length of the output, so this compares content only. The length
  // for the same torn input is checked among the refusals above.
  EXPECT_TRUE(sameBytes("the text", shippedGraphFile("C40.w0d").substr(0, r.out.size()), r.out));
}

// Neither a.pc nor b.pc exists in the folder, so these reports also show that the arguments are
// judged before a file is opened; otherwise the missing file would be reported.
TEST(W0dProgram, BadUsageExitsWithTwoAndSaysWhy) {
  const struct {
    std::vector<std::string> arguments;
    std::string reason;
  } cases[] = {
      {{"a.pc", "b.pc"}, "at most one planar code file, not 2"},
      {{"-q"}, "unknown option '-q'"},
      {{"a.pc", "-o"}, "-o needs a file name"},
      {{"--count", "-o", "x"}, "--count writes no text: -o does not go with it"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    const ProgramResult r = runW0d(folder, c.arguments);
    EXPECT_EQ(r.status, 2) << c.reason;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "kavenor-w0d: " + c.reason + "\nTry 'kavenor-w0d --help' for the usage.\n");
  }
}

TEST(W0dProgram, RefusesToWriteOverItsInput) {
  TempFolder folder;
  folder.copyData("tests/data/planar/C20.pc", "C20.pc");
  // The hard link gives the input a second name. Comparing the names as text would not match
  // ./same.pc with C20.pc, so the program has to recognise the file itself.
  std::filesystem::create_hard_link(folder / "C20.pc", folder / "same.pc");
  for (const char* output : {"C20.pc", "./same.pc"}) {
    const ProgramResult r = runW0d(folder, {"-o", output, "C20.pc"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "kavenor-w0d: the output " + std::string(output) +
                         " is the same file as the input C20.pc; nothing is written to it\n");
    // Checked after each run, because the next run reads the same file again.
    EXPECT_EQ(folder.read("C20.pc"), planarFile("C20.pc"));
  }
  // Standard output appended to the input by the shell: it would read its
  // own text.
  const ProgramResult appended = runScript(folder, "\"$1\" C20.pc >> C20.pc");
  // No -o is given here, so the check has to cover the file behind standard output too.
  EXPECT_EQ(appended.status, 2);
  EXPECT_EQ(appended.err, "kavenor-w0d: the output standard output is the same file as the input "
                          "C20.pc; nothing is written to it\n");
  EXPECT_EQ(folder.read("C20.pc"), planarFile("C20.pc"));
}

// Help that was asked for is a result: it goes to standard output with status 0, unlike the hint
// after bad usage, which goes to standard error with status 2.
TEST(W0dProgram, HelpAndVersionGoToStandardOutput) {
  TempFolder folder;
  const ProgramResult help = runW0d(folder, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(help.out.starts_with("usage: kavenor-w0d [-o FILE] [PLANAR_CODE]\n")) << help.out;
  const ProgramResult version = runW0d(folder, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("kavenor-w0d ") + KAVENOR_VERSION + "\n");
}

TEST(W0dProgram, FilesThatCannotBeOpenedReadOrWritten) {
  TempFolder folder;
  folder.copyData("tests/data/planar/C20.pc", "C20.pc");
  std::filesystem::create_directory(folder / "folder");
  // The failures come at different moments. A missing input stops the program before any text, so
  // its report is one line. A directory can be opened but not read, so the report also says how
  // many isomers the text holds. For -o the temporary file belongs in the folder of the output,
  // which does not exist in the third case. /dev/full can be opened and then refuses what is
  // written.
  const struct {
    std::vector<std::string> arguments;
    std::string report;
  } cases[] = {
      {{"missing.pc"}, "kavenor-w0d: missing.pc: cannot open it: No such file or directory\n"},
      {{"folder"},
       "kavenor-w0d: folder: cannot read it: Is a directory\n"
       "kavenor-w0d: the text written holds the 0 whole isomers read before it\n"},
      {{"-o", "no/such/place.w0d", "C20.pc"},
       "kavenor-w0d: cannot make a temporary file for no/such/place.w0d in its folder no/such: "
       "No such file or directory\n"},
      {{"-o", "/dev/full", "C20.pc"}, "kavenor-w0d: cannot write /dev/full: No space left on device\n"},
  };
  for (const auto& c : cases) {
    const ProgramResult r = runW0d(folder, c.arguments);
    EXPECT_EQ(r.status, 2) << c.report;
    EXPECT_EQ(r.err, c.report);
  }
  // The count, and the text, to a standard output that takes nothing.
  for (const char* run : {"\"$1\" --count C20.pc > /dev/full", "\"$1\" C20.pc > /dev/full"}) {
    const ProgramResult r = runScript(folder, run);
    // The count is only a few bytes and may stay in a buffer until the end, so a write that fails
    // as late as the last flush has to change the status too.
    EXPECT_EQ(r.status, 2) << run;
    EXPECT_EQ(r.err, "kavenor-w0d: cannot write standard output: No space left on device\n");
  }
}

// Runs `script` (sh -c; $1 is kavenor-w0d) in `folder` under a real
// file-size limit of `limit` bytes, at default dispositions.
ProgramResult runUnderFileSizeLimit(const TempFolder& folder, const std::string& script,
                                    rlim_t limit) {
  ProgramOptions options;
  options.binary = "/bin/sh";
  // The "sh" after the script becomes $0, which makes the binary $1.
  options.arguments = {"-c", script, "sh", KAVENOR_W0D_BINARY};
  // The limit is set in the child, so the test program itself can still write files of any size.
  options.in_child = [limit] {
    // The hard limit is lowered along with the soft one, so a program without privileges cannot
    // raise it again.
    const rlimit both{limit, limit};
    setrlimit(RLIMIT_FSIZE, &both);
  };
  return runProgram(folder.path(), "", options);
}

// Far below the whole C60 text of 24 + 1812 x 962 = 1743168 bytes, so the conversion meets the
// limit midway.
constexpr rlim_t kFileSizeLimit = 100000;

// The file of -o is replaced only by a whole text: at the limit it is left
// as it was, and nothing else is left beside it.
TEST(W0dProgram, AFileSizeLimitLeavesTheOutputFileAsItWas) {
  TempFolder folder;
  folder.copyData("tests/data/planar/C60.pc", "C60.pc");
  folder.write("C60.w0d", "earlier text\n");
  const ProgramResult r =
      runUnderFileSizeLimit(folder, "exec \"$1\" -o C60.w0d C60.pc", kFileSizeLimit);
  // A write past the limit raises SIGXFSZ, which by default ends the process. Signal 0 with status
  // 2 shows that the program lives on to report the failed write. Since the script uses exec, both
  // values are the program's own and not the shell's.
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "kavenor-w0d: cannot write C60.w0d: File too large\n");
  EXPECT_EQ(folder.read("C60.w0d"), "earlier text\n");
  EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"C60.pc", "C60.w0d"}));
}

// What the shell opened for appending cannot be held back: it is cut back
// to its last whole isomer, after the text it held before.
TEST(W0dProgram, AFileSizeLimitCutsStandardOutputBackToItsLastWholeIsomer) {
  TempFolder folder;
  folder.copyData("tests/data/planar/C60.pc", "C60.pc");
  const std::string before = "earlier text\n";
  folder.write("C60.w0d", before);
  const ProgramResult r =
      runUnderFileSizeLimit(folder, "exec \"$1\" C60.pc >> C60.w0d", kFileSizeLimit);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "kavenor-w0d: cannot write standard output: File too large\n");
  // The division drops the isomer that does not fit: (100000 - 13 - 24) / 962 gives 103, so the
  // file should end at 13 + 24 + 103 x 962 = 99123 bytes.
  const std::size_t whole = (kFileSizeLimit - before.size() - kTextHeader) / isomerBytes(60);
  const std::string written = folder.read("C60.w0d");
  // The size is settled first, because the subtraction in the comparison below would wrap around
  // for a file shorter than the earlier text.
  ASSERT_EQ(written.size(), before.size() + kTextHeader + whole * isomerBytes(60));
  const std::string text = shippedGraphFile("C60.w0d");
  EXPECT_TRUE(
      sameBytes("C60.w0d", before + text.substr(0, written.size() - before.size()), written));
}

}  // namespace
}  // namespace kavenor::testing
