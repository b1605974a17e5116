// Every input of the fuzz targets' seed corpus, findings kept as regression
// cases included, passes the target's checks in the ordinary test build too.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_checks.h"
#include "fuzz/graph_block_ones_check.h"
#include "support/temp_folder.h"

namespace kavenor::testing {
namespace {

struct CorpusCase {
  const char* target;
  std::function<std::string(std::string_view)> check;
};

class FuzzCorpus : public ::testing::TestWithParam<CorpusCase> {};

TEST_P(FuzzCorpus, EveryInputPassesItsChecks) {
  const std::filesystem::path folder =
      std::filesystem::path(KAVENOR_TEST_DATA).parent_path() / "fuzz" / "corpus" /
      GetParam().target;
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    EXPECT_EQ(GetParam().check(readFile(entry.path())), "") << entry.path().filename();
    ++inputs;
  }
  EXPECT_GT(inputs, 0) << "no seed corpus in " << folder;
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FuzzCorpus,
    ::testing::Values(CorpusCase{"free_form_read", fuzz::checkFreeFormRead},
                      CorpusCase{"text_field", fuzz::checkTextField},
                      CorpusCase{"graph_block", fuzz::checkGraphBlock},
                      CorpusCase{"graph_block_ones", fuzz::checkGraphBlockOnes}),
    [](const ::testing::TestParamInfo<CorpusCase>& info) {
      return std::string(info.param.target);
    });

}  // namespace
}  // namespace kavenor::testing
