// Pruning the walks of the canonical code by the automorphisms found on the
// way: the code, the start and the starts of the code stay those of the
// walks from every start, and a graph whose starts all lie in one orbit
// takes few walks. Counts walks; times nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "isomer_code/canonical_code.h"
#include "isomer_code/isomer_fixtures.h"
#include "isomer_code/isomer_shape.h"

namespace kavenor::testing {
namespace {

using exact::CodeStart;
using exact::IsomerScratch;

// The walks from every candidate start, one after another, without pruning.
struct Unpruned {
  std::vector<std::uint32_t> code;
  std::uint32_t first = 0;                 // packed start of the first smallest walk
  std::set<std::uint32_t> canonical_starts;  // packed
};

Unpruned walkEveryStart(IsomerScratch& scratch) {
  Unpruned result;
  const std::vector<CodeStart> starts =
      scratch.coder.candidateStarts(scratch.graph, scratch.faces);
  std::vector<std::uint32_t> code;
  for (const CodeStart& start : starts) {
    scratch.coder.codeFrom(scratch.graph, start, code);
    if (result.code.empty() || code < result.code) {
      result.code = code;
      result.first = start.packed();
      result.canonical_starts.clear();
    }
    if (code == result.code) result.canonical_starts.insert(start.packed());
  }
  return result;
}

void expectSameAsUnpruned(const Isomer& isomer, IsomerScratch& scratch, const std::string& what) {
  ASSERT_EQ(exact::shapeIsomer(isomer, scratch).fault, exact::ShapeFault::kNone) << what;
  const Unpruned expected = walkEveryStart(scratch);
  std::vector<std::uint32_t> code;
  const CodeStart start = scratch.coder.canonicalCode(scratch.graph, scratch.faces, code);
  ASSERT_EQ(code, expected.code) << what;
  EXPECT_EQ(start.packed(), expected.first) << what;
  std::vector<CodeStart> starts;
  scratch.coder.canonicalStarts(starts);
  ASSERT_FALSE(starts.empty());
  EXPECT_EQ(starts[0].packed(), expected.first) << what;
  std::set<std::uint32_t> packed;
  for (const CodeStart& s : starts) packed.insert(s.packed());
  EXPECT_EQ(packed.size(), starts.size()) << what;
  EXPECT_EQ(packed, expected.canonical_starts) << what;
}

TEST(CanonicalPruning, CompleteSetsKeepTheirCodesAndStarts) {
  IsomerScratch scratch;
  for (const std::string set : {"C20", "C28", "C36", "C40", "C44", "C48", "C52", "C56", "C60"}) {
    const std::vector<Isomer> isomers = isomersOf(completeSetText(set));
    ASSERT_FALSE(isomers.empty()) << set;
    for (std::size_t k = 0; k < isomers.size(); ++k) {
      expectSameAsUnpruned(isomers[k], scratch, set + " isomer " + std::to_string(k + 1));
    }
  }
}

TEST(CanonicalPruning, PrismsKeepTheirCodesAndStarts) {
  IsomerScratch scratch;
  for (const std::int32_t k : {3, 4, 5, 6, 7, 12, 50, 333}) {
    expectSameAsUnpruned(prism(k), scratch, "prism of " + std::to_string(2 * k) + " vertices");
  }
}

// Every start of a prism lies in one orbit (its group has order 4k, one
// for each start at a k-gon): without pruning each of the 4k walks lists
// all 2k vertices. With it, each full walk after the first doubles the
// group found at least, so there are at most log2(4k) + 1 of them.
TEST(CanonicalPruning, PrismsTakeLogarithmicallyManyWalks) {
  IsomerScratch scratch;
  for (const std::int32_t k : {1000, 2000, 4000, 8000, 32767}) {
    const Isomer graph = prism(k);
    const exact::Shape shape = exact::shapeIsomer(graph, scratch);
    ASSERT_EQ(shape.fault, exact::ShapeFault::kNone);
    ASSERT_FALSE(shape.embedded_by_library);
    const exact::WalkCounts before = scratch.coder.counts();
    std::vector<std::uint32_t> code;
    scratch.coder.canonicalCode(scratch.graph, scratch.faces, code);
    const exact::WalkCounts after = scratch.coder.counts();
    std::vector<CodeStart> starts;
    scratch.coder.canonicalStarts(starts);
    EXPECT_EQ(starts.size(), 4u * static_cast<std::size_t>(k)) << k;
    const auto full_walks = static_cast<std::uint64_t>(std::log2(4.0 * k)) + 1;
    EXPECT_LE(after.walks - before.walks, full_walks) << "prism of " << 2 * k << " vertices";
    EXPECT_LE(after.vertices - before.vertices, full_walks * 2 * static_cast<std::uint64_t>(k))
        << "prism of " << 2 * k << " vertices";
  }
}

}  // namespace
}  // namespace kavenor::testing
