// The canonical face spiral: the known spirals, every spiral found is one
// (checked here by adjacency alone), each isomer of a complete set has its
// own, and every drawing of one isomer has the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "names_core/face_spiral.h"
#include "names_core/names_fixtures.h"

namespace kavenor::testing {
namespace {

using names::SpiralKind;

// The faces across each face's edges.
std::vector<std::set<std::int32_t>> faceNeighbours(const exact::IsomerScratch& scratch) {
  const exact::Faces& faces = scratch.faces;
  std::vector<std::set<std::int32_t>> neighbours(faces.count());
  for (std::int32_t f = 0; f < faces.count(); ++f) {
    for (std::int32_t k = faces.face_start[f]; k < faces.face_start[f + 1]; ++k) {
      neighbours[f].insert(faces.dart_face[scratch.graph.reverse[faces.face_darts[k]]]);
    }
  }
  return neighbours;
}

// Whether `order` lists every face once, each after the second adjacent to
// the face before it and to the first face listed that still has a
// neighbour not listed.
bool isSpiral(const std::vector<std::int32_t>& order,
              const std::vector<std::set<std::int32_t>>& neighbours) {
  if (order.size() != neighbours.size()) return false;
  std::set<std::int32_t> listed;
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (!listed.insert(order[k]).second) return false;
    if (k == 1 && !neighbours[order[0]].count(order[1])) return false;
    if (k < 2) continue;
    std::size_t open = 0;
    const auto isOpen = [&](std::int32_t face) {
      for (const std::int32_t g : neighbours[face]) {
        if (!listed.count(g) || g == order[k]) return true;
      }
      return false;
    };
    while (open < k && !isOpen(order[open])) ++open;
    if (open >= k) return false;
    if (!neighbours[order[k]].count(order[k - 1]) || !neighbours[order[k]].count(order[open])) {
      return false;
    }
  }
  return true;
}

TEST(FaceSpiral, KnownSpirals) {
  NamingScratch scratch;
  const std::vector<Isomer> c20 = isomersOf(completeSetText("C20"));
  ASSERT_EQ(c20.size(), 1u);
  EXPECT_EQ(placesText(nameOf(c20[0], scratch)), "1 2 3 4 5 6 7 8 9 10 11 12");
  const std::vector<Isomer> c60 = isomersOf(completeSetText("C60"));
  ASSERT_EQ(c60.size(), 1812u);
  const names::IsomerName icosahedral = nameOf(c60[1753], scratch);
  EXPECT_EQ(placesText(icosahedral), "1 7 9 11 13 15 18 20 22 24 26 32");
  EXPECT_EQ(icosahedral.spiral, SpiralKind::kFromPentagon);
}

// Every isomer of C20 to C50: the spiral found is a spiral and begins at a
// pentagon, and no two isomers of a set share one.
TEST(FaceSpiral, EveryIsomerHasItsOwnSpiral) {
  exact::IsomerScratch scratch;
  names::SpiralSearch search;
  for (int atoms = 20; atoms <= 50; atoms += 2) {
    if (atoms == 22) continue;
    std::string set = "C";
    set += std::to_string(atoms);
    std::set<std::vector<std::int32_t>> spirals;
    const std::vector<Isomer> isomers = isomersOf(completeSetText(set));
    for (std::size_t k = 0; k < isomers.size(); ++k) {
      ASSERT_EQ(exact::shapeIsomer(isomers[k], scratch).fault, exact::ShapeFault::kNone);
      ASSERT_EQ(search.canonicalSpiral(scratch.graph, scratch.faces), SpiralKind::kFromPentagon)
          << set << " isomer " << k + 1;
      ASSERT_TRUE(isSpiral(search.order(), faceNeighbours(scratch))) << set << " isomer " << k + 1;
      EXPECT_EQ(names::pentagonPlaces(search.sizes()).size(), 12u);
      spirals.insert(search.sizes());
    }
    EXPECT_EQ(spirals.size(), isomers.size()) << set;
  }
}

// No start gives a smaller spiral than the canonical one: every start of
// every C40 isomer, wound alone.
TEST(FaceSpiral, NoStartGivesASmallerSpiral) {
  exact::IsomerScratch scratch;
  names::SpiralSearch search;
  names::SpiralSearch single;
  for (const Isomer& isomer : isomersOf(completeSetText("C40"))) {
    ASSERT_EQ(exact::shapeIsomer(isomer, scratch).fault, exact::ShapeFault::kNone);
    ASSERT_NE(search.canonicalSpiral(scratch.graph, scratch.faces), SpiralKind::kNone);
    const std::vector<std::set<std::int32_t>> neighbours = faceNeighbours(scratch);
    for (std::int32_t f = 0; f < scratch.faces.count(); ++f) {
      for (std::int32_t side = 0; side < scratch.faces.face_size[f]; ++side) {
        for (const bool forward : {true, false}) {
          if (!single.spiralFrom(scratch.graph, scratch.faces, f, side, forward)) continue;
          ASSERT_TRUE(isSpiral(single.order(), neighbours));
          EXPECT_LE(search.sizes(), single.sizes());
        }
      }
    }
  }
}

// Renumbered, mirrored and with the neighbours in any order (the library's
// embedding), every isomer of C40 and C50 keeps its spiral.
TEST(FaceSpiral, EveryDrawingHasTheSameSpiral) {
  std::mt19937 random(1812);
  NamingScratch scratch;
  for (const std::string set : {"C40", "C50"}) {
    for (const Isomer& isomer : isomersOf(completeSetText(set))) {
      const std::string spiral = placesText(nameOf(isomer, scratch));
      EXPECT_EQ(placesText(nameOf(relabelled(mirrored(isomer), random), scratch)), spiral);
      EXPECT_EQ(placesText(nameOf(shuffledNeighbours(relabelled(isomer, random), random), scratch)),
                spiral);
    }
  }
}

// The one 3-connected cubic plane graph of 18 vertices that has no face
// spiral (of the 1,249 such graphs that nauty's geng and planarg give,
// searched once with this search; the smallest polyhedron without one):
// no start completes, and the search says so.
TEST(FaceSpiral, AGraphWithoutSpiralHasNone) {
  const Isomer graph{7, 10, 14, 8, 11, 17, 9,  13, 18, 10, 12, 13, 11, 14, 15, 12, 15, 16,
                     1, 14, 18, 2, 16, 17, 3,  17, 18, 1,  4,  13, 2,  5,  15, 4,  6,  16,
                     3, 4,  10, 1, 5,  7,  5,  6,  11, 6,  8,  12, 2,  8,  9,  3,  7,  9};
  exact::IsomerScratch scratch;
  ASSERT_EQ(exact::shapeIsomer(graph, scratch).fault, exact::ShapeFault::kNone);
  names::SpiralSearch search;
  EXPECT_EQ(search.canonicalSpiral(scratch.graph, scratch.faces), SpiralKind::kNone);
  EXPECT_TRUE(search.order().empty());
  int starts = 0;
  for (std::int32_t f = 0; f < scratch.faces.count(); ++f) {
    for (std::int32_t side = 0; side < scratch.faces.face_size[f]; ++side) {
      for (const bool forward : {true, false}) {
        EXPECT_FALSE(search.spiralFrom(scratch.graph, scratch.faces, f, side, forward));
        ++starts;
      }
    }
  }
  EXPECT_EQ(starts, 4 * 27);  // each of the 27 edges from both faces, in both senses
}

}  // namespace
}  // namespace kavenor::testing
