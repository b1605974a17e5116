// kavenor-margin end to end: the real binary in a temporary folder, its
// usage errors and stops with their exit statuses, the report's bytes, and
// the picture it draws.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace kavenor::testing {
namespace {

ProgramResult runMargin(const TempFolder& folder, std::vector<std::string> arguments) {
  ProgramOptions options;
  options.binary = KAVENOR_MARGIN_BINARY;
  options.arguments = std::move(arguments);
  return runProgram(folder.path(), "", options);
}

struct UsageCase {
  std::string name;
  std::vector<std::string> arguments;
  std::string reason;
  friend void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }
};

class MarginUsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(MarginUsageTest, BadUsageExitsWithTwoAndSaysWhy) {
  TempFolder folder;
  folder.write("f.txt", "1 2.5\n");
  const ProgramResult r = runMargin(folder, GetParam().arguments);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "kavenor-margin: " + GetParam().reason +
                       "\nTry 'kavenor-margin --help' for the usage.\n");
  EXPECT_FALSE(folder.exists("g.png"));
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, MarginUsageTest,
    ::testing::Values(
        UsageCase{"no_file", {}, "a fingerprint file is needed"},
        UsageCase{"three_files", {"f.txt", "f.txt", "f.txt"}, "at most two fingerprint files, not 3"},
        UsageCase{"unknown_option", {"-p", "g.png", "f.txt"}, "unknown option '-p'"},
        UsageCase{"plot_without_picture", {"f.txt", "--plot"}, "--plot needs a picture file name"},
        UsageCase{"picture_kind", {"--plot", "g.pdf", "f.txt"},
                  "the picture 'g.pdf' must end in .png or .svg"},
        UsageCase{"picture_given_twice", {"--plot", "g.png", "--plot", "g.png", "f.txt"},
                  "--plot is given more than once"}),
    [](const auto& info) { return info.param.name; });

TEST(MarginProgram, HelpAndVersionGoToStandardOutput) {
  TempFolder folder;
  const ProgramResult help = runMargin(folder, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out.rfind("usage: kavenor-margin [--plot PICTURE] FILE [OTHER_FILE]\n", 0), 0u)
      << help.out;
  const ProgramResult version = runMargin(folder, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("kavenor-margin ") + KAVENOR_VERSION + "\n");
}

struct StopCase {
  std::string name;
  std::string current;  // the first file's bytes; empty: the file is not written
  std::string other;    // the second file's bytes; empty: not written
  std::string bad;      // the file the stop names
  int stop;
  std::string report;  // the report line before the file's path
  friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
};

class MarginStopTest : public ::testing::TestWithParam<StopCase> {};

// A file that kavenor could not read stops kavenor-margin with kavenor's
// report, under the command's own tag, exit status 2 and no report on
// standard output. The other file is read as kavenor reads it: as many
// records as the current one holds.
TEST_P(MarginStopTest, UnreadableFileIsTheProgramsStop) {
  const StopCase& c = GetParam();
  TempFolder folder;
  if (!c.current.empty()) folder.write("current.txt", c.current);
  if (!c.other.empty()) folder.write("other.txt", c.other);
  const ProgramResult r = runMargin(folder, {"current.txt", "other.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  const std::string path = (std::filesystem::canonical(folder.path()) / c.bad).string();
  EXPECT_EQ(reportLines(r.err), "kavenor-margin: severe (" + std::to_string(c.stop) + "): " +
                                    c.report + ", unit 10, file " + path + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Files, MarginStopTest,
    ::testing::Values(
        StopCase{"missing", "1 2.5\n", "", "other.txt", 29, "file not found"},
        StopCase{"record_without_fingerprint", "1 2.5\n2\n", "1 2.5\n", "current.txt", 24,
                 "end-of-file during read"},
        StopCase{"word_for_a_fingerprint", "1 2.5\n2 many\n", "1 2.5\n", "current.txt", 59,
                 "list-directed I/O syntax error"},
        StopCase{"number_beyond_32_bits", "1 2.5\n99999999999 3.5\n", "1 2.5\n",
                 "current.txt", 64, "input conversion error"},
        // kavenor reads the current file's count of records from the other.
        StopCase{"other_shorter_than_current", "1 2.5\n2 3.5\n", "1 2.5\n", "other.txt", 24,
                 "end-of-file during read"},
        StopCase{"bad_record_of_other_within_the_count", "1 2.5\n2 3.5\n", "1 2.5\n2 x\n",
                 "other.txt", 59, "list-directed I/O syntax error"}),
    [](const auto& info) { return info.param.name; });

const char* const kHeading = "Margins of the Fingerprints against the matching tolerance 1.0E-10\n";
const char* const kColumns =
    "      isomer     isomer  Fingerprint              Fingerprint              gap         "
    "x tolerance\n";

// NaN, both infinities, two equal values and a pair exactly one tolerance
// apart (0 and the double nearest to 1.0E-10); pairs name the lower isomer
// number first.
TEST(MarginProgram, ReportOfOneFileWithEdgeValues) {
  TempFolder folder;
  folder.write("edge.txt",
               "           1                    NaN\r\n           2               Infinity\r\n"
               "           3              -Infinity\r\n           4   0.5\r\n           5   0.5\r\n"
               "           6   0.000000000000000E+000\r\n           7   1.0E-10\r\n");
  const ProgramResult r = runMargin(folder, {"edge.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, std::string(kHeading) +
                       "\nedge.txt: 7 isomers\n"
                       "  NaN or infinite, agreeing with nothing: 3\n"
                       "  closest pairs of different isomers (neighbours in value order):\n" +
                       kColumns +
                       "           4          5  0.5                      0.5                      "
                       "0.000E+00             0\n"
                       "           6          7  0                        1e-10                    "
                       "1.000E-10             1\n"
                       "           4          7  0.5                      1e-10                    "
                       "5.000E-01    4999999999\n"
                       "  pairs closer than    1x the tolerance (they agree): 1\n"
                       "  pairs closer than   10x the tolerance: 2\n"
                       "  pairs closer than  100x the tolerance: 2\n"
                       "  pairs closer than 1000x the tolerance: 2\n"
                       "  verdict: 1 pair of different isomers agrees within the tolerance: the "
                       "matching cannot tell them apart\n");
}

// Runs kavenor-margin on current.txt and other.txt, written with these bytes.
ProgramResult runPairing(const TempFolder& folder, const std::string& current,
                         const std::string& other) {
  folder.write("current.txt", current);
  folder.write("other.txt", other);
  return runMargin(folder, {"current.txt", "other.txt"});
}

const char* const kPairingHeading =
    "\npairing current.txt -> other.txt (each isomer to the first agreeing one, as kavenor "
    "pairs):\n";

// The other list holds, beside every twin, a near-collision: isomer 4 lies
// 2.5 tolerances from isomer 1's partner.
TEST(MarginProgram, ReportOfAPairingWithAPlantedNearCollision) {
  TempFolder folder;
  const ProgramResult r = runPairing(
      folder,
      "           1   10.5000000000000     \r\n           2  -3.25000000000000     \r\n"
      "           3   7.00000000000000     \r\n           4   10.5000000003000     \r\n",
      "1 10.50000000005\n2 -3.25\n3 7\n4 10.5000000003\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const std::string pairing =
      std::string(kPairingHeading) +
      "  one count for both files, as in kavenor: the 4 records of current.txt against the "
      "first 4 of other.txt\n"
      "  paired: 4, without partner: 0, partner claimed again: 0\n"
      "  largest difference between paired Fingerprints: 5.000E-11 (0.5x the tolerance), "
      "isomer 1 -> 1\n"
      "  smallest gap to the second-nearest of the other list: 2.500E-10 (2.5x the tolerance), "
      "isomer 4 -> 4, next 1\n"
      "  paired isomers with a second agreeing Fingerprint: 0\n"
      "  verdict: every isomer paired, its pair at most 0.5x the tolerance apart, the next "
      "candidate at least 2x the tolerance away\n";
  const std::string other_section =
      "\nother.txt: 4 isomers\n"
      "  closest pairs of different isomers (neighbours in value order):\n" +
      std::string(kColumns) +
      "           1          4  10.50000000005           10.5000000003            2.500E-10      "
      "     2.5\n";
  ASSERT_GE(r.out.size(), pairing.size());
  EXPECT_EQ(r.out.substr(r.out.size() - pairing.size()), pairing) << r.out;
  EXPECT_NE(r.out.find(other_section), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  pairs closer than   10x the tolerance: 1\n"), std::string::npos);
  EXPECT_NE(r.out.find("  verdict: no two Fingerprints closer than 2x the tolerance\n"),
            std::string::npos);
}

// One count serves both files, as in kavenor: the other file's records
// beyond the current file's count are not read, so the near-collision of
// its fourth record is not there to see.
TEST(MarginProgram, RecordsOfTheOtherFileBeyondTheCountAreNotRead) {
  TempFolder folder;
  const ProgramResult r = runPairing(folder, "1 10.5\n2 -3.25\n3 7\n",
                                     "1 10.50000000005\n2 -3.25\n3 7\n4 10.5000000003\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\nother.txt: 3 isomers\n"
                       "  read as kavenor reads the other file: its first 3 of 4 records\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(std::string(kPairingHeading) +
                       "  one count for both files, as in kavenor: the 3 records of "
                       "current.txt against the first 3 of other.txt\n"
                       "  paired: 3, without partner: 0, partner claimed again: 0\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("isomer 1 -> 1, next 3\n"), std::string::npos) << r.out;
}

// Nothing pairs: the figures of the pairing are none and the verdict says
// why the pairing is not safe.
TEST(MarginProgram, ReportOfAPairingWithoutPairs) {
  TempFolder folder;
  const ProgramResult r = runPairing(folder, "1 NaN\n2 5\n", "1 NaN\n2 5.000000001\n");
  EXPECT_EQ(r.status, 1);
  const std::string pairing =
      std::string(kPairingHeading) +
      "  one count for both files, as in kavenor: the 2 records of current.txt against the "
      "first 2 of other.txt\n"
      "  paired: 0, without partner: 2, partner claimed again: 0\n"
      "  largest difference between paired Fingerprints: none\n"
      "  smallest gap to the second-nearest of the other list: none\n"
      "  paired isomers with a second agreeing Fingerprint: 0\n"
      "  verdict: not safe: 2 without partner, 0 partners claimed again, 0 with a second "
      "agreeing Fingerprint\n";
  ASSERT_GE(r.out.size(), pairing.size());
  EXPECT_EQ(r.out.substr(r.out.size() - pairing.size()), pairing) << r.out;
  EXPECT_NE(r.out.find("  closest pairs: none (fewer than two finite Fingerprints)\n"),
            std::string::npos);
}

std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t k = 0; k < 4; ++k) value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
  return value;
}

const char* const kTwins = "1 10.5\n2 -3.25\n3 7\n4 7.0000000002\n";

TEST(MarginProgram, DrawsAPngThatAnImageReaderOpens) {
  TempFolder folder;
  folder.write("a.txt", kTwins);
  folder.write("b.txt", "1 7\n2 10.5\n3 -3.25\n4 7.0000000002\n");
  const ProgramResult r = runMargin(folder, {"--plot", "gaps.png", "a.txt", "b.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(r.out.size() - 19), "\npicture: gaps.png\n");
  const std::string png = folder.read("gaps.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  const std::uint32_t width = bigEndian(png, 16), height = bigEndian(png, 20);
  EXPECT_TRUE(width >= 400 && width <= 4000 && height >= 200 && height <= 4000)
      << width << " x " << height;
  ProgramOptions reader;
  reader.binary = "/usr/bin/python3";
  reader.arguments = {"-c",
                      "import sys, matplotlib.image as i; a = i.imread(sys.argv[1]); "
                      "print(a.shape[1], a.shape[0])",
                      "gaps.png"};
  const ProgramResult opened = runProgram(folder.path(), "", reader);
  EXPECT_EQ(opened.status, 0) << opened.err;
  EXPECT_EQ(opened.out, std::to_string(width) + " " + std::to_string(height) + "\n");
}

TEST(MarginProgram, DrawsAnSvgByTheEnding) {
  TempFolder folder;
  folder.write("a.txt", kTwins);
  const ProgramResult r = runMargin(folder, {"a.txt", "--plot=gaps.SVG"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string svg = folder.read("gaps.SVG");
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

// A text of an SVG picture and where it stands (its anchor).
struct PictureText {
  double x = 0, y = 0;
  std::string text;
};

std::vector<PictureText> textsOf(const std::string& svg) {
  static const std::regex kText(
      R"re(<text\s[^>]*?(?:x="([-0-9.]+)" y="([-0-9.]+)"|translate\(([-0-9.]+) ([-0-9.]+)\))[^>]*>([^<]*)</text>)re");
  std::vector<PictureText> texts;
  for (std::sregex_iterator it(svg.begin(), svg.end(), kText), end; it != end; ++it) {
    const std::smatch& m = *it;
    const bool plain = m[1].matched;
    texts.push_back({std::stod(m[plain ? 1 : 3]), std::stod(m[plain ? 2 : 4]), m[5]});
  }
  return texts;
}

// The picture of a list whose five closest pairs lie at five different gaps,
// from the tolerance to 10^7 times it: every one is marked, by its number
// alone inside the axes, and listed beside them with its isomers, so that
// no text inside the axes could be read as a gap of its own.
TEST(MarginProgram, EveryClosestPairIsMarkedInTheAxesAndNamedBesideThem) {
  TempFolder folder;
  folder.write("t.txt",
               "1 1.0\n2 2.0\n3 2.0000000001\n4 5.0\n5 5.000001\n6 9.0\n7 9.00001\n8 14\n"
               "9 14.0001\n10 20\n11 20.001\n");
  const ProgramResult r = runMargin(folder, {"--plot", "t.svg", "t.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string svg = folder.read("t.svg");
  // The axes: the first path of their group, the rectangle of the plot.
  std::smatch box;
  ASSERT_TRUE(std::regex_search(
      svg, box,
      std::regex(R"re(<g id="axes_1">\s*<g id="patch_2">\s*<path d="M ([0-9.]+) ([0-9.]+) \s*L ([0-9.]+) [0-9.]+ \s*L [0-9.]+ ([0-9.]+))re")));
  const double left = std::stod(box[1]), bottom = std::stod(box[2]), right = std::stod(box[3]),
               top = std::stod(box[4]);
  std::vector<std::string> inside;
  std::vector<PictureText> listed;
  for (const PictureText& text : textsOf(svg)) {
    if (text.x > left && text.x < right && text.y > top && text.y < bottom) inside.push_back(text.text);
    if (text.text.find("&amp;") != std::string::npos) listed.push_back(text);
  }
  EXPECT_EQ(inside, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  const std::vector<std::string> pairs = {"2 &amp; 3", "4 &amp; 5", "6 &amp; 7", "8 &amp; 9",
                                          "10 &amp; 11"};
  ASSERT_EQ(listed.size(), pairs.size()) << svg;
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    EXPECT_EQ(listed[k].text, "     " + pairs[k] + "  t.txt");
    EXPECT_GT(listed[k].x, right);
  }
  EXPECT_NE(svg.find(">1  gap 1.000E-10 = 1x the tolerance<"), std::string::npos);
  EXPECT_NE(svg.find(">5  gap 1.000E-03 = 10000000x the tolerance<"), std::string::npos);
}

TEST(MarginProgram, PictureThatCannotBeWrittenIsStatusTwoAfterTheReport) {
  TempFolder folder;
  folder.write("a.txt", kTwins);
  const ProgramResult r = runMargin(folder, {"--plot", "no/such/folder.png", "a.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out.rfind(kHeading, 0), 0u);
  EXPECT_EQ(r.out.find("picture:"), std::string::npos);
  EXPECT_EQ(r.err, "kavenor-margin: cannot make a temporary file for no/such/folder.png in its "
                   "folder no/such: No such file or directory\n");
}

// The script fails: a matplotlib that is missing, or one that is there but
// cannot be loaded (put first on the script's module path). Its own
// complaint, which tells the two apart, comes first, under the command's
// tag like every line, then the command's; status 2, and neither the
// picture nor its partly drawn temporary file is left.
TEST(MarginProgram, ScriptThatFailsLeavesNoPictureAndItsLinesCarryTheTag) {
  const struct {
    const char* name;
    std::string module;  // matplotlib/__init__.py
    std::string complaint;
  } cases[] = {
      {"missing", "raise ModuleNotFoundError(\"No module named 'matplotlib'\", name='matplotlib')\n",
       "margin_plot.py: the picture needs matplotlib (Debian package python3-matplotlib)"},
      {"cannot be loaded", "raise ImportError('libfreetype.so.6: failed to map segment')\n",
       "margin_plot.py: cannot load matplotlib: ImportError: libfreetype.so.6: failed to map "
       "segment"},
      {"memory runs out", "raise MemoryError()\n",
       "margin_plot.py: cannot load matplotlib: out of memory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.write("a.txt", kTwins);
    std::filesystem::create_directories(folder / "modules" / "matplotlib");
    folder.write("modules/matplotlib/__init__.py", c.module);
    std::filesystem::create_directory(folder / "out");
    const std::string modules = (folder / "modules").string();
    ProgramOptions options;
    options.binary = KAVENOR_MARGIN_BINARY;
    options.arguments = {"--plot", "out/gaps.png", "a.txt"};
    options.in_child = [&modules] { ::setenv("PYTHONPATH", modules.c_str(), 1); };
    const ProgramResult r = runProgram(folder.path(), "", options);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out.rfind(kHeading, 0), 0u);
    EXPECT_EQ(r.err, "kavenor-margin: " + c.complaint +
                         "\nkavenor-margin: no picture: the plot script failed with exit status 3\n");
    EXPECT_TRUE(std::filesystem::is_empty(folder / "out"));
  }
}

// A million Fingerprints fit in 64 MB of address space, their analysis does
// not: the command ends with the memory stop's report and status 2, as when the
// reading runs out, not with an uncaught exception. (The names end in
// with_little_memory, which the sanitizer preset leaves out.)
class MarginMemoryTest : public ::testing::TestWithParam<rlim_t> {};

TEST_P(MarginMemoryTest, AnalysisBeyondTheAddressSpaceIsTheMemoryStop) {
  TempFolder folder;
  std::string text;
  char record[64];
  for (int i = 1; i <= 1'000'000; ++i) {
    std::snprintf(record, sizeof record, "%12d %24.16E\n", i, 1.0 + i * 1.0e-6);
    text += record;
  }
  folder.write("large.txt", text);
  ProgramOptions options;
  options.binary = KAVENOR_MARGIN_BINARY;
  options.arguments = {"large.txt"};
  const rlim_t bytes = GetParam();
  options.in_child = [bytes] {
    rlimit limit{bytes, bytes};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(125);
  };
  const ProgramResult r = runProgram(folder.path(), "", options);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(reportLines(r.err), "kavenor-margin: severe (41): insufficient virtual memory\n");
}

INSTANTIATE_TEST_SUITE_P(Limits, MarginMemoryTest,
                         ::testing::Values(rlim_t{48} << 20, rlim_t{64} << 20),
                         [](const ::testing::TestParamInfo<rlim_t>& info) {
                           return "address_space_of_" + std::to_string(info.param >> 20) +
                                  "_MiB_with_little_memory";
                         });

// At 40 MB of address space the report fits, matplotlib does not: the
// script says what failed and that the address space is limited, never
// that matplotlib is missing; status 2 and no picture.
TEST(MarginProgram, APlotBeyondTheAddressSpaceSaysSo_with_little_memory) {
  constexpr rlim_t kBytes = 40'000'000;
  TempFolder folder;
  folder.write("a.txt", kTwins);
  std::filesystem::create_directory(folder / "out");
  ProgramOptions options;
  options.binary = KAVENOR_MARGIN_BINARY;
  options.arguments = {"--plot", "out/gaps.png", "a.txt"};
  options.in_child = [] {
    rlimit limit{kBytes, kBytes};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(125);
  };
  const ProgramResult r = runProgram(folder.path(), "", options);
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(r.out.rfind(kHeading, 0), 0u);
  EXPECT_EQ(r.err.find("needs matplotlib"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("kavenor-margin: margin_plot.py: cannot load matplotlib: "), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("(the address space is limited to 40.0 MB: ulimit -v)\n"), std::string::npos)
      << r.err;
  EXPECT_TRUE(std::filesystem::is_empty(folder / "out"));
}

}  // namespace
}  // namespace kavenor::testing
