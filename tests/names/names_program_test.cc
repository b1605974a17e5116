// kavenor-names end to end: the real binary in a temporary folder, its
// table, its report and exit statuses; the same names for every numbering
// and order of one set; refusals that leave no table behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "isomer_code/isomer_fixtures.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace kavenor::testing {
namespace {

const std::string kHeader = "isomer\tatoms\trank\tipr_rank\tgroup\torder\tspiral\n";

ProgramResult runNames(const TempFolder& folder, std::vector<std::string> arguments,
                       const std::string& input = "") {
  ProgramOptions options;
  options.binary = KAVENOR_NAMES_BINARY;
  options.arguments = std::move(arguments);
  return runProgram(folder.path(), input, options);
}

// The table's lines after the header, split into their fields.
std::vector<std::vector<std::string>> rowsOf(const std::string& table) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(table);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

// A row without its isomer number: the name itself.
std::vector<std::string> nameOfRow(const std::vector<std::string>& row) {
  return {row.begin() + 1, row.end()};
}

std::string dataFile(const std::string& name) {
  return std::string(KAVENOR_TEST_DATA) + "/" + name;
}

TEST(NamesProgram, NamesTheIcosahedralC60) {
  TempFolder folder;
  const ProgramResult result = runNames(folder, {std::string(KAVENOR_EXAMPLES) + "/C60.w0d"});
  ASSERT_EQ(result.status, 0) << result.err;
  ASSERT_TRUE(result.out.starts_with(kHeader));
  const auto rows = rowsOf(result.out);
  ASSERT_EQ(rows.size(), 1812u);
  EXPECT_EQ(rows[1753], (std::vector<std::string>{"1754", "60", "1812", "1", "Ih", "120",
                                                  "1,7,9,11,13,15,18,20,22,24,26,32"}));
  std::vector<std::string> ranks;
  for (const auto& row : rows) ranks.push_back(row[2]);
  std::sort(ranks.begin(), ranks.end());
  EXPECT_EQ(std::unique(ranks.begin(), ranks.end()), ranks.end());
  EXPECT_NE(result.err.find("C60: 1812 isomers, 1 with isolated pentagons; the complete set: the "
                            "ranks are its Atlas numbers"),
            std::string::npos)
      << result.err;
}

// The renumbered, reordered C60 list: each isomer has the name of its
// original (the example's map), numbers and order of the list aside.
TEST(NamesProgram, RenumberedTwinHasTheSameNames) {
  TempFolder folder;
  const ProgramResult original = runNames(folder, {std::string(KAVENOR_EXAMPLES) + "/C60.w0d"});
  const ProgramResult twin =
      runNames(folder, {std::string(KAVENOR_EXAMPLES) + "/C60-renumbered.w0d"});
  ASSERT_EQ(original.status, 0) << original.err;
  ASSERT_EQ(twin.status, 0) << twin.err;
  const auto rows = rowsOf(original.out);
  const auto twin_rows = rowsOf(twin.out);
  std::istringstream map(readFile(std::string(KAVENOR_EXAMPLES) + "/C60-renumbered.map"));
  int pairs = 0;
  for (std::size_t from, to; map >> from >> to; ++pairs) {
    ASSERT_EQ(nameOfRow(rows.at(from - 1)), nameOfRow(twin_rows.at(to - 1))) << from << " " << to;
  }
  EXPECT_EQ(pairs, 1812);
}

// Both generators' C40 orders, in planar code and as graph files, and one
// read from standard input: the same 40 names, each isomer ranked alike.
TEST(NamesProgram, BothGeneratorsOrdersGiveTheSameNames) {
  TempFolder folder;
  std::vector<std::vector<std::vector<std::string>>> sorted_names;
  for (const std::string file : {"planar/C40.pc", "planar/C40.other-generator.pc",
                                 "planar/C40.other-generator.w0d", "C40.w0d", "-"}) {
    const ProgramResult result =
        file == "-" ? runNames(folder, {"-"}, readFile(dataFile("planar/C40.other-generator.pc")))
                    : runNames(folder, {dataFile(file)});
    ASSERT_EQ(result.status, 0) << file << ": " << result.err;
    std::vector<std::vector<std::string>> names;
    for (const auto& row : rowsOf(result.out)) names.push_back(nameOfRow(row));
    ASSERT_EQ(names.size(), 40u) << file;
    std::sort(names.begin(), names.end(),
              [](const auto& a, const auto& b) { return std::stoi(a[1]) < std::stoi(b[1]); });
    sorted_names.push_back(names);
  }
  for (std::size_t k = 1; k < sorted_names.size(); ++k) EXPECT_EQ(sorted_names[k], sorted_names[0]);
  for (std::size_t rank = 1; rank <= 40; ++rank) {
    EXPECT_EQ(sorted_names[0][rank - 1][1], std::to_string(rank));
  }
}

// The seven IPR isomers of C80 alone, shuffled, as a generator of IPR
// isomers writes them: with --ipr their IPR ranks are the Atlas IPR numbers.
TEST(NamesProgram, IprIsomersOfC80RankedAlone) {
  const std::vector<Isomer> c80 = isomersOf(completeSetText("C80"));
  ASSERT_EQ(c80.size(), 31924u);
  // The IPR isomers of this set (the generator's order) are 31547 to 31553.
  std::vector<Isomer> ipr(c80.begin() + 31546, c80.begin() + 31553);
  std::mt19937 random(80);
  std::shuffle(ipr.begin(), ipr.end(), random);
  TempFolder folder;
  folder.write("ipr.w0d", graphFileText(ipr));
  const ProgramResult result = runNames(folder, {"--ipr", "ipr.w0d"});
  ASSERT_EQ(result.status, 0) << result.err;
  std::map<int, std::string> groups;
  for (const auto& row : rowsOf(result.out)) {
    EXPECT_EQ(row[2], "-");
    groups[std::stoi(row[3])] = row[4];
  }
  std::string in_order;
  for (const auto& [rank, group] : groups) in_order += group + " ";
  EXPECT_EQ(in_order, "D5d D2 C2v D3 C2v D5h Ih ");
  EXPECT_NE(result.err.find("C80: 7 isomers, 7 with isolated pentagons; the complete IPR set: the "
                            "IPR ranks are its Atlas IPR numbers"),
            std::string::npos)
      << result.err;
}

// Part of a set is ranked within itself and said to be so; an isomer
// given twice has one rank.
TEST(NamesProgram, PartOfASetIsRankedWithinItself) {
  std::vector<Isomer> isomers = isomersOf(completeSetText("C40"));
  isomers.resize(10);
  isomers.push_back(isomers[3]);
  TempFolder folder;
  folder.write("part.w0d", graphFileText(isomers));
  const ProgramResult result = runNames(folder, {"-o", "names.tsv", "part.w0d"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "");
  const auto rows = rowsOf(folder.read("names.tsv"));
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(nameOfRow(rows[10]), nameOfRow(rows[3]));
  std::vector<int> ranks;
  for (const auto& row : rows) ranks.push_back(std::stoi(row[2]));
  std::sort(ranks.begin(), ranks.end());
  EXPECT_EQ(ranks, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10}) );
  EXPECT_NE(result.err.find("C40: 11 isomers, 0 with isolated pentagons; not the complete set (40 "
                            "published): the ranks are ranks within this input; 1 isomer repeats "
                            "an earlier one"),
            std::string::npos)
      << result.err;
}

// Isomers that are no fullerenes, each after a good one: the reason, the
// isomer, status 2, and the earlier table left as it was.
struct Refusal {
  std::string name;
  Isomer second;
  std::string message;
  friend void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }
};

class NamesRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(NamesRefusalTest, IsRefusedAndNothingIsWritten) {
  const std::vector<Isomer> c20 = isomersOf(completeSetText("C20"));
  ASSERT_EQ(c20.size(), 1u);
  TempFolder folder;
  folder.write("bad.w0d", graphFileText({c20[0], GetParam().second}));
  folder.write("names.tsv", "earlier\n");
  const ProgramResult result = runNames(folder, {"-o", "names.tsv", "bad.w0d"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "kavenor-names: bad.w0d: isomer 2: " + GetParam().message + "\n");
  EXPECT_EQ(folder.read("names.tsv"), "earlier\n");
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"bad.w0d", "names.tsv"}));
}

INSTANTIATE_TEST_SUITE_P(
    Isomers, NamesRefusalTest,
    ::testing::Values(
        Refusal{"bond_from_one_end", {2, 3, 4, 1, 4, 3, 1, 2, 4, 1, 3, 3},
                "not a cubic graph (vertex 4 names a neighbour twice)"},
        Refusal{"k33", {4, 5, 6, 4, 5, 6, 4, 5, 6, 1, 2, 3, 1, 2, 3, 1, 2, 3}, "not planar"},
        Refusal{"cube", prism(4),
                "not a fullerene (a face of 4 sides, where a fullerene has faces of 5 and 6 only)"},
        Refusal{"heptagonal_prism", prism(7),
                "not a fullerene (a face of 7 sides, where a fullerene has faces of 5 and 6 only)"}),
    [](const auto& info) { return info.param.name; });

TEST(NamesProgram, InputWithoutIsomersIsRefused) {
  TempFolder folder;
  folder.write("empty.w0d", ">>writegraph0d planar<<\n");
  const ProgramResult result = runNames(folder, {"-o", "names.tsv", "empty.w0d"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "kavenor-names: empty.w0d: holds no isomers\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "names.tsv"));
}

}  // namespace
}  // namespace kavenor::testing
