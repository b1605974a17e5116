// Every input of the fuzz targets' seed corpus, findings kept as regression
// cases included, passes the target's checks in the ordinary test build too.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <functional>
#include <string>
#include <string_view>

#include "fuzz/exact_code_check.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/graph_block_ones_check.h"
#include "fuzz/planar_code_check.h"
#include "support/temp_folder.h"

namespace kavenor::testing {
namespace {

// One fuzz target as a test parameter. The name in `target` serves three times: as the corpus
// subfolder to read, as the key that folder names are matched against, and as the test's name
// suffix, so it must hold only letters, digits and underscores.
struct CorpusCase {
  const char* target;
  // Takes the bytes of one input and returns an empty string when all holds; other text counts as
  // a failure and is printed by the comparison.
  std::function<std::string(std::string_view)> check;
};

class FuzzCorpus : public ::testing::TestWithParam<CorpusCase> {};

TEST_P(FuzzCorpus, EveryInputPassesItsChecks) {
  // The corpus lies beside the data folder: with "tests/data" and "text_field" this gives
  // "tests/fuzz/corpus/text_field". A trailing slash on the macro would make parent_path() strip
  // only the slash.
  const std::filesystem::path folder =
      std::filesystem::path(KAVENOR_TEST_DATA).parent_path() / "fuzz" / "corpus" /
      GetParam().target;
  int inputs = 0;
  // A missing folder makes the iterator throw, which fails the test. Subfolders are not descended
  // into.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // EXPECT rather than ASSERT, so one failing input does not hide the others.
    EXPECT_EQ(GetParam().check(readFile(entry.path())), "") << entry.path().filename();
    ++inputs;
  }
  // Without this count an empty folder would pass with nothing checked.
  EXPECT_GT(inputs, 0) << "no seed corpus in " << folder;
}

// One case per target; a corpus folder without its checks here fails.
const CorpusCase kTargets[] = {{"free_form_read", fuzz::checkFreeFormRead},
                               {"text_field", fuzz::checkTextField},
                               {"graph_block", fuzz::checkGraphBlock},
                               {"graph_block_ones", fuzz::checkGraphBlockOnes},
                               {"planar_code", fuzz::checkPlanarCode},
                               {"exact_code", fuzz::checkExactCode}};

TEST(FuzzCorpus, EveryCorpusFolderHasItsChecks) {
  const std::filesystem::path corpus =
      std::filesystem::path(KAVENOR_TEST_DATA).parent_path() / "fuzz" / "corpus";
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    const std::string name = entry.path().filename().string();
    // Compares the characters, since `name` is a std::string.
    EXPECT_TRUE(std::any_of(std::begin(kTargets), std::end(kTargets),
                            [&](const CorpusCase& c) { return name == c.target; }))
        << "corpus folder " << name << " has no checks in this test";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FuzzCorpus, ::testing::ValuesIn(kTargets),
    [](const ::testing::TestParamInfo<CorpusCase>& info) {
      return std::string(info.param.target);
    });

}  // namespace
}  // namespace kavenor::testing
