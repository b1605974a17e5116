// The canonical code: the same for every drawing of one isomer (renumbered,
// mirrored, neighbours listed in any order) and different for different
// isomers; refusals of graphs that have none.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "isomer_code/canonical_code.h"
#include "isomer_code/code_digest.h"
#include "isomer_code/isomer_fixtures.h"
#include "isomer_code/isomer_shape.h"

namespace kavenor::testing {
namespace {

using exact::IsomerScratch;
using exact::ShapeFault;

struct Change {
  std::string name;
  std::function<Isomer(const Isomer&, std::mt19937&)> apply;
  bool needs_library;  // the order read is no longer a plane rotation system
  friend void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }
};

class CodeInvarianceTest : public ::testing::TestWithParam<Change> {};

// Every isomer of C40 and of C60, changed five times with different draws.
TEST_P(CodeInvarianceTest, CodeStaysTheSame) {
  const Change& change = GetParam();
  std::mt19937 random(20261221);
  IsomerScratch scratch;
  for (const std::string set : {"C40", "C60"}) {
    const std::vector<Isomer> isomers = isomersOf(completeSetText(set));
    ASSERT_FALSE(isomers.empty());
    for (std::size_t k = 0; k < isomers.size(); ++k) {
      const std::vector<std::uint32_t> code = codeOf(isomers[k], scratch);
      for (int draw = 0; draw < 5; ++draw) {
        const Isomer changed = change.apply(isomers[k], random);
        const exact::Shape shape = exact::shapeIsomer(changed, scratch);
        ASSERT_EQ(shape.fault, ShapeFault::kNone) << set << " isomer " << k + 1;
        if (!change.needs_library) {
          EXPECT_FALSE(shape.embedded_by_library);
        }
        std::vector<std::uint32_t> changed_code;
        scratch.coder.canonicalCode(scratch.graph, scratch.faces, changed_code);
        ASSERT_EQ(changed_code, code) << set << " isomer " << k + 1 << " draw " << draw;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CodeInvarianceTest,
    ::testing::Values(
        Change{"relabelled", relabelled, false},
        Change{"mirrored", [](const Isomer& i, std::mt19937&) { return mirrored(i); }, false},
        Change{"relabelled_mirror", [](const Isomer& i, std::mt19937& r) { return relabelled(mirrored(i), r); },
               false},
        Change{"shuffled_neighbours", [](const Isomer& i, std::mt19937& r) {
                 return shuffledNeighbours(relabelled(i, r), r);
               }, true}),
    [](const auto& info) { return info.param.name; });

// A shuffled order goes through the library's embedding; an order that is
// a rotation system does not.
TEST(CodeInvariance, ShuffledOrderIsEmbeddedByTheLibrary) {
  std::mt19937 random(7);
  IsomerScratch scratch;
  int by_library = 0;
  const std::vector<Isomer> isomers = isomersOf(completeSetText("C40"));
  for (const Isomer& isomer : isomers) {
    EXPECT_FALSE(exact::shapeIsomer(isomer, scratch).embedded_by_library);
    by_library += exact::shapeIsomer(shuffledNeighbours(isomer, random), scratch).embedded_by_library;
  }
  EXPECT_GT(by_library, 30);
}

// The walk from the start that canonicalCode gives repeats its code.
TEST(CodeInvariance, StartGivesTheCodeAgain) {
  IsomerScratch scratch;
  for (const Isomer& isomer : isomersOf(completeSetText("C60"))) {
    ASSERT_EQ(exact::shapeIsomer(isomer, scratch).fault, ShapeFault::kNone);
    std::vector<std::uint32_t> code;
    std::vector<std::uint32_t> again;
    const exact::CodeStart start = scratch.coder.canonicalCode(scratch.graph, scratch.faces, code);
    scratch.coder.codeFrom(scratch.graph, exact::CodeStart::unpacked(start.packed()), again);
    ASSERT_EQ(again, code);
  }
}

// Different isomers of every complete set have different codes, and
// different digests.
TEST(CodeDistinction, EveryIsomerOfACompleteSetHasItsOwnCode) {
  IsomerScratch scratch;
  const std::vector<std::pair<std::string, std::size_t>> sets{
      {"C20", 1},    {"C22", 0},    {"C24", 1},     {"C26", 1},     {"C28", 2},    {"C30", 3},
      {"C32", 6},    {"C34", 6},    {"C36", 15},    {"C38", 17},    {"C40", 40},   {"C42", 45},
      {"C44", 89},   {"C46", 116},  {"C48", 199},   {"C50", 271},   {"C52", 437},  {"C54", 580},
      {"C56", 924},  {"C58", 1205}, {"C60", 1812},  {"C70", 8149},  {"C80", 31924}};
  for (const auto& [set, count] : sets) {
    const std::vector<Isomer> isomers = isomersOf(completeSetText(set));
    ASSERT_EQ(isomers.size(), count) << set;
    std::set<std::vector<std::uint32_t>> codes;
    std::set<exact::CodeDigest> digests;
    for (const Isomer& isomer : isomers) {
      const std::vector<std::uint32_t> code = codeOf(isomer, scratch);
      codes.insert(code);
      digests.insert(exact::digestOf(code));
    }
    EXPECT_EQ(codes.size(), count) << set;
    EXPECT_EQ(digests.size(), count) << set;
  }
}

// Small graphs that have no canonical code, and why.
struct Refusal {
  std::string name;
  Isomer neighbours;
  ShapeFault fault;
  friend void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }
};

class RefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusalTest, IsRefusedWithItsReason) {
  IsomerScratch scratch;
  EXPECT_EQ(exact::shapeIsomer(GetParam().neighbours, scratch).fault, GetParam().fault);
}

// K4 is the smallest 3-connected cubic plane graph.
const Isomer kK4{2, 3, 4, 1, 4, 3, 1, 2, 4, 1, 3, 2};

INSTANTIATE_TEST_SUITE_P(
    Graphs, RefusalTest,
    ::testing::Values(
        Refusal{"neighbour_out_of_range", {2, 3, 5, 1, 4, 3, 1, 2, 4, 1, 3, 2}, ShapeFault::kNotCubic},
        Refusal{"own_neighbour", {1, 3, 4, 1, 4, 3, 1, 2, 4, 1, 3, 2}, ShapeFault::kNotCubic},
        Refusal{"neighbour_twice", {2, 2, 4, 1, 4, 3, 1, 2, 4, 1, 3, 2}, ShapeFault::kNotCubic},
        Refusal{"bond_from_one_end", {2, 3, 4, 1, 4, 3, 1, 2, 4, 1, 3, 3}, ShapeFault::kNotCubic},
        // Two K4s side by side.
        Refusal{"two_parts", {2, 3, 4, 1, 4, 3, 1, 2, 4, 1, 3, 2, 6, 7, 8, 5, 8, 7, 5, 6, 8, 5, 7, 6},
                ShapeFault::kNotConnected},
        // K3,3: vertices 1-3 against 4-6.
        Refusal{"k33", {4, 5, 6, 4, 5, 6, 4, 5, 6, 1, 2, 3, 1, 2, 3, 1, 2, 3}, ShapeFault::kNotPlanar},
        // The Petersen graph.
        Refusal{"petersen", {2, 5, 6, 1, 3, 7, 2, 4, 8, 3, 5, 9, 4, 1, 10,
                             1, 8, 9, 2, 9, 10, 3, 10, 6, 4, 6, 7, 5, 7, 8},
                ShapeFault::kNotPlanar},
        // Two K4s, each without one bond, joined by two bonds: a 2-edge cut.
        Refusal{"two_bond_cut", {2, 3, 5, 1, 4, 3, 1, 2, 4, 6, 3, 2, 1, 7, 8, 4, 8, 7, 5, 6, 8, 5, 7, 6},
                ShapeFault::kNotThreeConnected},
        Refusal{"k4_accepted", kK4, ShapeFault::kNone}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kavenor::testing
