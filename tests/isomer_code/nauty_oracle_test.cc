// The classes of equal canonical codes against those of nauty's canonical
// labelling (nauty-labelg), on the complete sets where nauty is quick, each
// set together with a renumbered, reordered copy of itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "isomer_code/isomer_fixtures.h"
#include "support/temp_folder.h"

namespace kavenor::testing {
namespace {

// For each item, the index of the first item with the same key.
template <typename Key>
std::vector<std::size_t> partitionBy(const std::vector<Key>& keys) {
  std::map<Key, std::size_t> first;
  std::vector<std::size_t> classes;
  for (std::size_t k = 0; k < keys.size(); ++k) classes.push_back(first.emplace(keys[k], k).first->second);
  return classes;
}

std::vector<std::string> nautyCanonicalForms(const std::vector<Isomer>& isomers) {
  TempFolder folder;
  folder.write("in.g6", graph6Lines(isomers));
  const std::string command = "nauty-labelg -q '" + (folder / "in.g6").string() + "' '" +
                              (folder / "out.g6").string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::vector<std::string> forms;
  std::istringstream out(folder.read("out.g6"));
  for (std::string line; std::getline(out, line);) forms.push_back(line);
  return forms;
}

class NautyOracleTest : public ::testing::TestWithParam<std::string> {};

TEST_P(NautyOracleTest, ClassesAgreeWithNauty) {
  std::vector<Isomer> isomers = isomersOf(completeSetText(GetParam()));
  const std::size_t count = isomers.size();
  ASSERT_GT(count, 0u);
  std::mt19937 random(1812);
  for (std::size_t k = 0; k < count; ++k) {
    isomers.push_back(shuffledNeighbours(relabelled(isomers[k], random), random));
  }
  exact::IsomerScratch scratch;
  std::vector<std::vector<std::uint32_t>> codes;
  for (const Isomer& isomer : isomers) codes.push_back(codeOf(isomer, scratch));
  const std::vector<std::string> forms = nautyCanonicalForms(isomers);
  ASSERT_EQ(forms.size(), isomers.size());
  const std::vector<std::size_t> ours = partitionBy(codes);
  EXPECT_EQ(ours, partitionBy(forms));
  // Each isomer is isomorphic to its copy only.
  for (std::size_t k = 0; k < count; ++k) {
    ASSERT_EQ(ours[k], k);
    ASSERT_EQ(ours[count + k], k);
  }
}

INSTANTIATE_TEST_SUITE_P(CompleteSets, NautyOracleTest,
                         ::testing::Values("C20", "C24", "C28", "C30", "C36", "C40", "C44", "C50",
                                           "C56", "C60"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace kavenor::testing
