// Symmetry: the group orders of every isomer of C20 to C80 against nauty's,
// the point groups of each set counted against the generator's own
// statistics, and the groups told apart from their elements.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "names_core/names_fixtures.h"
#include "names_core/point_group.h"

namespace kavenor::testing {
namespace {

using names::PointGroup;
using names::pointGroupName;

// The parameter is the name of a complete set, so each set is a test that can be run and can fail
// alone.
class GroupOrderTest : public ::testing::TestWithParam<std::string> {};

TEST_P(GroupOrderTest, AgreesWithNautyOnEveryIsomer) {
  const std::vector<Isomer> isomers = isomersOf(completeSetText(GetParam()));
  ASSERT_FALSE(isomers.empty());
  const std::vector<std::int64_t> orders = nautyGroupOrders(isomers);
  // Must hold before the loop indexes both lists with one k. It also catches a run of nauty that
  // gave too few lines, which would otherwise pair isomers with the orders of others.
  ASSERT_EQ(orders.size(), isomers.size());
  NamingScratch scratch;
  for (std::size_t k = 0; k < isomers.size(); ++k) {
    const names::IsomerName name = nameOf(isomers[k], scratch);
    ASSERT_EQ(name.order, orders[k]) << GetParam() << " isomer " << k + 1;
    // A matching order does not settle the group: classify also gives an order for elements it
    // cannot place, so an unknown group has to be ruled out separately.
    ASSERT_NE(name.group, PointGroup::kUnknown) << GetParam() << " isomer " << k + 1;
  }
}

// There is no C22 because no fullerene has 22 atoms. The set name serves as the test's suffix,
// which gtest allows since it holds letters and digits only.
INSTANTIATE_TEST_SUITE_P(CompleteSets, GroupOrderTest,
                         ::testing::Values("C20", "C24", "C26", "C28", "C30", "C32", "C34", "C36",
                                           "C38", "C40", "C42", "C44", "C46", "C48", "C50", "C52",
                                           "C54", "C56", "C58", "C60"),
                         [](const auto& info) { return info.param; });
// 40,073 isomers, about 80 s of nauty's CPU time: not in the sanitizer preset.
INSTANTIATE_TEST_SUITE_P(LargeCompleteSets, GroupOrderTest, ::testing::Values("C70", "C80"),
                         [](const auto& info) { return info.param; });

// The point groups of each set, counted as the generator's symmetry
// statistics count them (shipped with the sets).
TEST(PointGroups, EachSetHasTheGroupsCountedByTheGenerator) {
  // Each text must list its groups in the byte order of their names, the order in which the map
  // below yields them: C2h before C2v, Cs after C3v. The counts add up to the size of the set, as
  // for C28, where D2:1 and Td:1 make 2 isomers.
  const std::map<std::string, std::string> expected{
      {"C20", "Ih:1"},
      {"C24", "D6d:1"},
      {"C26", "D3h:1"},
      {"C28", "D2:1 Td:1"},
      {"C30", "C2v:2 D5h:1"},
      {"C32", "C2:2 D2:1 D3:1 D3d:1 D3h:1"},
      {"C34", "C2:3 C3v:1 Cs:2"},
      {"C36", "C1:2 C2:4 C2v:1 Cs:2 D2:2 D2d:2 D3h:1 D6h:1"},
      {"C38", "C1:7 C2:5 C2v:2 C3v:1 D3:1 D3h:1"},
      {"C40", "C1:8 C2:14 C2v:2 C3:1 C3v:1 Cs:7 D2:3 D2h:1 D5d:2 Td:1"},
      {"C42", "C1:23 C2:11 C2v:4 Cs:6 D3:1"},
      {"C44", "C1:42 C2:22 C2v:3 Cs:7 D2:6 D3:2 D3d:3 D3h:2 S4:1 T:1"},
      {"C46", "C1:69 C2:22 C2v:4 C3:2 Cs:19"},
      {"C48", "C1:117 C2:52 C2h:1 C2v:3 Cs:16 D2:5 D2h:2 D3:1 D6d:2"},
      {"C50", "C1:195 C2:37 C2v:6 C3:2 C3v:1 Cs:25 D3:2 D3h:1 D5h:2"},
      {"C52", "C1:307 C2:78 C2h:1 C2v:3 C3:3 C3v:2 Cs:26 D2:9 D2d:5 D2h:2 T:1"},
      {"C54", "C1:470 C2:62 C2v:8 Cs:38 D3:1 D3h:1"},
      {"C56", "C1:700 C2:135 C2h:2 C2v:13 C3:3 Ci:1 Cs:49 D2:10 D2d:1 D2h:1 D3:6 D3d:2 Td:1"},
      {"C58", "C1:1037 C2:98 C2v:6 C3:4 C3v:2 Cs:58"},
      {"C60", "C1:1508 C2:189 C2h:4 C2v:9 C3v:1 Cs:67 D2:19 D2d:4 D2h:1 D3:3 D5:1 D5d:1 D6h:2 "
              "Ih:1 S4:2"},
  };
  for (const auto& [set, counts] : expected) {
    // Keyed by the group's name and not by its enumerator, so the order of the text built from it
    // does not depend on how PointGroup is declared.
    std::map<std::string, int> found;
    for (const names::IsomerName& name : namesOfSet(set)) ++found[pointGroupName(name.group)];
    std::string text;
    for (const auto& [group, count] : found) {
      if (!text.empty()) text += ' ';
      text += group + ":" + std::to_string(count);
    }
    // One comparison of whole texts fails on a wrong count, a missing group and an unexpected
    // group alike, and prints the full tally of the set.
    EXPECT_EQ(text, counts) << set;
  }
}

// Groups from lists of elements: what each element is decides the group.
struct Elements {
  std::string name;
  // The whole group, identity included and repeated kinds listed one by one, since the test takes
  // the length of this list as the group's order.
  std::vector<names::Motion> elements;
  PointGroup group;
  friend void PrintTo(const Elements& e, std::ostream* os) { *os << e.name; }
};

// A rotation has the first flag false, the other three kinds have it true. rotation(1) stands for
// the identity, with which every list below begins.
names::Motion rotation(std::int32_t period) { return {false, period, true}; }
names::Motion reflection() { return {true, 2, true}; }
// Differs from reflection() in the last flag alone, as both have period 2; that flag is all that
// tells Ci from Cs.
names::Motion inversion() { return {true, 2, false}; }
// A period of 2 would give the same values as inversion(), so the lists below use this for periods
// 4 and 6 only.
names::Motion rotoreflection(std::int32_t period) { return {true, period, false}; }

class ClassifyTest : public ::testing::TestWithParam<Elements> {};

TEST_P(ClassifyTest, TellsTheGroup) {
  const names::Symmetry symmetry = names::classify(GetParam().elements);
  // With a std::string on one side the names are compared as text, and a failure shows group names
  // instead of enumerator values.
  EXPECT_EQ(pointGroupName(symmetry.group), std::string(pointGroupName(GetParam().group)));
  // Holds for the unknown groups too: the list named C4 must still report order 4, and the one
  // named five, order 5.
  EXPECT_EQ(symmetry.order, static_cast<std::int32_t>(GetParam().elements.size()));
}

// Several cases share an order, so that counting elements is not enough. C2v, C2h and S4 all have
// four elements with one rotation of period 2, and differ in the other two: two reflections, a
// reflection and an inversion, or two rotoreflections of period 4. C3h and S6 have six each and
// differ in a single element, a reflection against an inversion.
INSTANTIATE_TEST_SUITE_P(
    Groups, ClassifyTest,
    ::testing::Values(
        Elements{"C1", {rotation(1)}, PointGroup::kC1},
        Elements{"Cs", {rotation(1), reflection()}, PointGroup::kCs},
        Elements{"Ci", {rotation(1), inversion()}, PointGroup::kCi},
        Elements{"C2v", {rotation(1), rotation(2), reflection(), reflection()}, PointGroup::kC2v},
        Elements{"C2h", {rotation(1), rotation(2), reflection(), inversion()}, PointGroup::kC2h},
        Elements{"S4", {rotation(1), rotation(2), rotoreflection(4), rotoreflection(4)},
                 PointGroup::kS4},
        Elements{"C3h", {rotation(1), rotation(3), rotation(3), reflection(), rotoreflection(6),
                         rotoreflection(6)},
                 PointGroup::kC3h},
        Elements{"S6", {rotation(1), rotation(3), rotation(3), inversion(), rotoreflection(6),
                        rotoreflection(6)},
                 PointGroup::kS6},
        Elements{"D2d", {rotation(1), rotation(2), rotation(2), rotation(2), reflection(),
                         reflection(), rotoreflection(4), rotoreflection(4)},
                 PointGroup::kD2d},
        // Four rotations with one of period 4 are no fullerene's.
        Elements{"C4", {rotation(1), rotation(4), rotation(2), rotation(4)}, PointGroup::kUnknown},
        Elements{"five", {rotation(1), rotation(5), rotation(5), rotation(5), rotation(5)},
                 PointGroup::kUnknown}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kavenor::testing
