// kavenor-margin's pairing against kavenor's own, on C60: kavenor computes
// a list and pairs it with another fingerprint file; kavenor-margin, given
// that run's result.txt and the same other file, must count the same pairs,
// isomers without partner and partners claimed again, end with the stop
// kavenor ends with, and give the verdict as its exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/graph_files.h"
#include "support/program_run.h"
#include "support/temp_folder.h"
#include "support/text_lines.h"

namespace kavenor::testing {
namespace {

constexpr int kAtoms = 60;
constexpr int kIsomers = 1812;
constexpr int kIcosahedral = 1754;

// The figures that both programs give for one pairing.
struct Counts {
  int paired = 0, unpaired = 0, claimed_again = 0;
  bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Counts& c) {
  return os << c.paired << " paired, " << c.unpaired << " unpaired, " << c.claimed_again
            << " claimed again";
}

int occurrences(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

// kavenor's pairing, from relat.txt: one record per isomer, and after a
// partner claimed again the already-linked warning as a record of its own.
Counts kavenorCounts(const std::string& relat) {
  Counts c;
  c.unpaired = occurrences(relat, "????????");
  c.claimed_again = occurrences(relat, "has already linked to isomer");
  c.paired = occurrences(relat, "\r\n") - c.unpaired - c.claimed_again;
  return c;
}

Counts marginCounts(const std::string& report) {
  const std::regex line("paired: (\\d+), without partner: (\\d+), partner claimed again: (\\d+)");
  std::smatch found;
  Counts c{-1, -1, -1};
  if (std::regex_search(report, found, line)) {
    c = {std::stoi(found[1]), std::stoi(found[2]), std::stoi(found[3])};
  }
  return c;
}

// Fingerprint files of the whole C60 list, of its renumbered twin and of
// its first three isomers, made once by kavenor.
class C60Lists {
 public:
  C60Lists() {
    folder_.copyData("examples/C60.w0d");
    folder_.copyData("examples/C60-renumbered.w0d");
    folder_.write("three.w0d", graphFileOf("C60.w0d", kAtoms, {1, 2, 3}));
    compute("C60.w0d", kIsomers, "full.txt");
    compute("C60-renumbered.w0d", kIsomers, "renumbered.txt");
    compute("three.w0d", 3, "three.txt");
  }
  const TempFolder& folder() const { return folder_; }

 private:
  void compute(const std::string& graphs, int count, const std::string& kept) {
    const ProgramResult r = runProgram(
        folder_.path(), answers({graphs, "60", std::to_string(count), "0", "result.txt", ""}));
    if (r.status != 0) throw std::runtime_error("kavenor failed on " + graphs + ": " + r.err);
    std::filesystem::rename(folder_ / "result.txt", folder_ / kept);
  }
  TempFolder folder_;
};

const C60Lists& lists() {
  static const C60Lists made;
  return made;
}

struct AgreementCase {
  std::string name;
  std::vector<int> isomers;  // the current list, from C60.w0d; empty: all of it
  std::string other;         // one of the fingerprint files of C60Lists
  int margin_status;
  Counts counts;             // as both programs give them; unused for a stop
  int stop = 0;              // kavenor's stop number, or 0
  friend void PrintTo(const AgreementCase& c, std::ostream* os) { *os << c.name; }
};

class MarginAgreesWithKavenor : public ::testing::TestWithParam<AgreementCase> {};

TEST_P(MarginAgreesWithKavenor, SamePairingAndAVerdictThatMatchesIt) {
  const AgreementCase& c = GetParam();
  TempFolder folder;
  const std::filesystem::path made = lists().folder().path();
  std::filesystem::copy_file(made / c.other, folder / c.other);
  const int count = c.isomers.empty() ? kIsomers : static_cast<int>(c.isomers.size());
  if (c.isomers.empty()) {
    folder.copyData("examples/C60.w0d", "current.w0d");
  } else {
    folder.write("current.w0d", graphFileOf("C60.w0d", kAtoms, c.isomers));
  }
  const ProgramResult run = runProgram(
      folder.path(), answers({"current.w0d", "60", std::to_string(count), "1", c.other, ""}));
  ProgramOptions options;
  options.binary = KAVENOR_MARGIN_BINARY;
  options.arguments = {"result.txt", c.other};
  const ProgramResult margin = runProgram(folder.path(), "", options);
  EXPECT_EQ(margin.status, c.margin_status) << margin.out << margin.err;
  if (c.stop != 0) {
    EXPECT_EQ(run.status, c.stop) << run.err;
    EXPECT_EQ(margin.out, "");
    // The same report, under each command's own tag.
    std::string expected;
    for (const std::string& line : linesOf(reportLines(run.err))) {
      ASSERT_EQ(line.rfind("kavenor: ", 0), 0u) << line;
      expected += "kavenor-margin: " + line.substr(9) + "\n";
    }
    EXPECT_EQ(reportLines(margin.err), expected);
    return;
  }
  ASSERT_EQ(run.status, 0) << run.err;
  const Counts kavenor = kavenorCounts(folder.read("relat.txt"));
  EXPECT_EQ(kavenor, c.counts);
  EXPECT_EQ(marginCounts(margin.out), kavenor) << margin.out;
  EXPECT_NE(margin.out.find("one count for both files, as in kavenor: the " +
                            std::to_string(count) + " records of result.txt against the first " +
                            std::to_string(count) + " of " + c.other + "\n"),
            std::string::npos)
      << margin.out;
}

INSTANTIATE_TEST_SUITE_P(
    C60, MarginAgreesWithKavenor,
    ::testing::Values(
        // The icosahedral isomer alone: kavenor reads one record of the
        // full list, isomer 1's, and finds no partner.
        AgreementCase{"icosahedral_alone_against_the_full_list", {kIcosahedral}, "full.txt", 1,
                      {0, 1, 0}},
        AgreementCase{"two_first_and_the_icosahedral_against_the_full_list",
                      {1, 2, kIcosahedral}, "full.txt", 1, {2, 1, 0}},
        AgreementCase{"first_three_against_the_full_list", {1, 2, 3}, "full.txt", 0, {3, 0, 0}},
        // The same isomer twice: the second claims the partner again.
        AgreementCase{"an_isomer_twice_against_the_full_list", {2, 2, 3}, "full.txt", 1,
                      {3, 0, 1}},
        AgreementCase{"full_list_against_its_renumbered_twin", {}, "renumbered.txt", 0,
                      {kIsomers, 0, 0}},
        // A shorter other file ends both with the end-of-file stop.
        AgreementCase{"full_list_against_a_shorter_list", {}, "three.txt", 2, {}, 24}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kavenor::testing
