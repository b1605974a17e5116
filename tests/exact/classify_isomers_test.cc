// Classes from digests: a digest shared by different isomers (forged here,
// as a real 128-bit collision cannot be made to order) never joins them,
// because the codes themselves are compared.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exact/classify_isomers.h"
#include "isomer_code/isomer_fixtures.h"
#include "isomer_code/exact_pairing.h"
#include "exact/input_file.h"
#include "exact/isomer_digests.h"
#include "support/temp_folder.h"

namespace kavenor::testing {
namespace {

struct Inputs {
  TempFolder folder;
  std::unique_ptr<exact::InputFile> current;
  std::unique_ptr<exact::InputFile> other;
  exact::FileDigests current_digests;
  exact::FileDigests other_digests;

  // The three C30 isomers here, the same three renumbered there.
  Inputs() {
    std::vector<Isomer> isomers = isomersOf(completeSetText("C30"));
    folder.write("current.w0d", graphFileText(isomers));
    std::mt19937 random(30);
    for (Isomer& isomer : isomers) isomer = relabelled(isomer, random);
    folder.write("other.w0d", graphFileText(isomers));
    WorkerPool pool(2);
    current = std::make_unique<exact::InputFile>((folder / "current.w0d").string());
    other = std::make_unique<exact::InputFile>((folder / "other.w0d").string());
    current_digests = exact::digestInput(*current, pool);
    other_digests = exact::digestInput(*other, pool);
  }
};

// A digest read at the first reading that the code recomputed from the
// bytes read again does not give proves the input changed in between.
TEST(ExactClasses, ADigestThatDoesNotMatchOnReReadingRefusesTheInput) {
  Inputs inputs;
  ASSERT_EQ(inputs.current_digests.isomers.size(), 3u);
  // Every isomer of both inputs gets the digest of isomer 1: the groups
  // hold isomers 2 and 3, whose codes do not give it.
  for (exact::FileDigests* digests : {&inputs.current_digests, &inputs.other_digests}) {
    for (std::size_t k = 0; k < digests->isomers.size(); ++k) {
      digests->isomers[k].digest = inputs.current_digests.isomers[0].digest;
    }
  }
  WorkerPool pool(3);
  try {
    exact::classifyIsomers(*inputs.current, inputs.current_digests, *inputs.other,
                           inputs.other_digests, pool);
    ADD_FAILURE() << "the changed digests were taken";
  } catch (const exact::InputRefusal& refusal) {
    EXPECT_THAT(refusal.what(), ::testing::HasSubstr("changed while it was read"));
  }
}

TEST(ExactClasses, EveryIsomerWithAMatchIsConfirmed) {
  Inputs inputs;
  WorkerPool pool(1);
  const exact::ExactClasses classes = exact::classifyIsomers(
      *inputs.current, inputs.current_digests, *inputs.other, inputs.other_digests, pool);
  EXPECT_EQ(classes.confirmed, 6u);
  EXPECT_EQ(classes.digest_collisions, 0u);
}

}  // namespace
}  // namespace kavenor::testing
