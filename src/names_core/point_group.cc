/*
 * Finds a graph's point group from its automorphisms. symmetryOf turns each canonical start into a
 * vertex permutation in image_, motionOf reads that permutation for its period and fixed points,
 * and classify counts the motions to pick the rotation group first and the full group over it
 * second. image_ must therefore be whole before motionOf or dartImage runs.
 */
#include "names_core/point_group.h"

#include <algorithm>
#include <numeric>

namespace kavenor::names {

// Indexed by the enumerator's value, so the names must keep the order of PointGroup.
const char* pointGroupName(PointGroup group) {
  static constexpr const char* kNames[] = {
      "I",  "Ih",  "T",   "Td",  "Th",  "D6", "D6d", "D6h", "D5", "D5d",
      "D5h", "D3", "D3d", "D3h", "D2",  "D2d", "D2h", "S6", "S4", "C3",
      "C3v", "C3h", "C2", "C2v", "C2h", "Cs", "Ci",  "C1",  "?"};
  return kNames[static_cast<int>(group)];
}

namespace {

// The full group over the rotation group `rotations` (a chiral group), from
// the count of reflections among the other elements and whether one of
// them is an inversion or a rotoreflection of period 4.
struct Others {
  std::int32_t reflections = 0;
  bool inversion = false;
  bool period_four = false;
};

PointGroup fullGroup(PointGroup rotations, bool achiral, const Others& others) {
  using G = PointGroup;
  // Without orientation-reversing elements the rotations are the whole group.
  if (!achiral) return rotations;
  const std::int32_t r = others.reflections;
  switch (rotations) {
    case G::kC1: return r == 1 ? G::kCs : G::kCi;
    // The order of the tests matters: S4 has neither mirror nor inversion, and C2h has a mirror as
    // well as its inversion, so C2v is what remains.
    case G::kC2: return others.period_four ? G::kS4 : others.inversion ? G::kC2h : G::kC2v;
    // S6 has the inversion and no mirror, C3v three mirrors and C3h one.
    case G::kC3: return others.inversion ? G::kS6 : r == 3 ? G::kC3v : G::kC3h;
    // Over a dihedral group Dn, Dnh has n + 1 mirrors (one across the main axis) and Dnd has n; so
    // 3 or 2 here, 4 or 3 for D3.
    case G::kD2: return r == 3 ? G::kD2h : r == 2 ? G::kD2d : G::kUnknown;
    case G::kD3: return r == 4 ? G::kD3h : r == 3 ? G::kD3d : G::kUnknown;
    case G::kD5: return r == 6 ? G::kD5h : r == 5 ? G::kD5d : G::kUnknown;
    case G::kD6: return r == 7 ? G::kD6h : r == 6 ? G::kD6d : G::kUnknown;
    // Th has the inversion, while Td has six mirrors and no inversion.
    case G::kT: return others.inversion ? G::kTh : r == 6 ? G::kTd : G::kUnknown;
    case G::kI: return G::kIh;
    default: return G::kUnknown;
  }
}

// The rotation group from its order and the longest period of a rotation.
PointGroup rotationGroup(std::int32_t count, std::int32_t longest) {
  using G = PointGroup;
  // The order alone can be ambiguous: 12 rotations are D6 if one has period 6, but T if the
  // longest period is 3. A cyclic group of order 4 or 6 fails the period test and gives kUnknown.
  switch (count) {
    case 1: return G::kC1;
    case 2: return G::kC2;
    case 3: return G::kC3;
    case 4: return longest == 2 ? G::kD2 : G::kUnknown;
    case 6: return longest == 3 ? G::kD3 : G::kUnknown;
    case 10: return longest == 5 ? G::kD5 : G::kUnknown;
    case 12: return longest == 6 ? G::kD6 : longest == 3 ? G::kT : G::kUnknown;
    case 60: return longest == 5 ? G::kI : G::kUnknown;
    default: return G::kUnknown;
  }
}

}  // namespace

Symmetry classify(const std::vector<Motion>& elements) {
  Symmetry symmetry;
  symmetry.order = static_cast<std::int32_t>(elements.size());
  std::int32_t rotations = 0;
  std::int32_t longest = 1;
  Others others;
  for (const Motion& motion : elements) {
    if (!motion.reverses) {
      // The identity counts here too, with period 1, so the count is the order of the rotation
      // group.
      ++rotations;
      longest = std::max(longest, motion.period);
    } else if (motion.period == 2) {
      // An orientation-reversing motion of period 2 is a reflection when it fixes a point of the
      // sphere, and the inversion when it fixes none.
      if (motion.fixes_a_point) {
        ++others.reflections;
      } else {
        others.inversion = true;
      }
    } else if (motion.period == 4) {
      others.period_four = true;
    }
  }
  symmetry.rotations = rotations;
  const PointGroup chiral = rotationGroup(rotations, longest);
  // Rotations make up either the whole group or exactly half of it: order 120 with 60 rotations
  // leads to Ih.
  const bool achiral = symmetry.order == 2 * rotations;
  symmetry.group = chiral == PointGroup::kUnknown ? PointGroup::kUnknown
                                                  : fullGroup(chiral, achiral, others);
  return symmetry;
}

// The three darts of vertex v are 3v to 3v + 2, so dart / 3 is the tail. If dart 7 has its tail 2
// sent to 5, and its head sent to the third neighbour of 5, the image is 15 + 2 = 17. This relies
// on the three neighbours being distinct.
std::int32_t SymmetryFinder::dartImage(const exact::PlaneGraph& graph, std::int32_t dart) const {
  const std::int32_t tail = image_[dart / 3];
  const std::int32_t target = image_[graph.head[dart]];
  const std::int32_t* round = graph.head.data() + 3 * tail;
  return 3 * tail + (round[1] == target) + 2 * (round[2] == target);
}

// Looks for a fixed point at a vertex, then an edge, then a face, and stops at the first one
// found. An automorphism of the map that fixes a point of the sphere maps one of these to itself.
Motion SymmetryFinder::motionOf(const exact::PlaneGraph& graph, const exact::Faces& faces,
                                bool reverses) {
  Motion motion;
  motion.reverses = reverses;
  const std::int32_t n = graph.vertices;
  // The period: the least common multiple of the cycles' lengths.
  seen_.assign(n, 0);
  std::int64_t period = 1;
  for (std::int32_t v = 0; v < n; ++v) {
    if (seen_[v]) continue;
    std::int64_t length = 0;
    for (std::int32_t w = v; !seen_[w]; w = image_[w]) {
      seen_[w] = 1;
      ++length;
    }
    // Cycles of lengths 1, 2 and 3 give period 6.
    period = std::lcm(period, length);
    if (length == 1) motion.fixes_a_point = true;  // a vertex
  }
  motion.period = static_cast<std::int32_t>(std::min<std::int64_t>(period, 1 << 30));
  const auto darts = static_cast<std::int32_t>(graph.head.size());
  for (std::int32_t d = 0; d < darts && !motion.fixes_a_point; ++d) {
    const std::int32_t image = dartImage(graph, d);
    // An edge turned end for end still keeps its midpoint.
    motion.fixes_a_point = image == d || image == graph.reverse[d];  // an edge
  }
  for (std::int32_t f = 0; f < faces.count() && !motion.fixes_a_point; ++f) {
    // One dart is enough, since an automorphism carries whole faces to whole faces.
    const std::int32_t image = dartImage(graph, faces.face_darts[faces.face_start[f]]);
    // A motion that reverses the orientation runs round the image face the other way.
    motion.fixes_a_point = faces.dart_face[reverses ? graph.reverse[image] : image] == f;
  }
  return motion;
}

Symmetry SymmetryFinder::symmetryOf(const exact::PlaneGraph& graph, const exact::Faces& faces,
                                    exact::CanonicalCoder& coder) {
  // Starts that give the same canonical code differ by an automorphism, so there is one motion for
  // each start.
  coder.canonicalStarts(starts_);
  elements_.clear();
  coder.orderFrom(graph, starts_[0], first_order_);
  image_.resize(graph.vertices);
  for (const exact::CodeStart& start : starts_) {
    coder.orderFrom(graph, start, order_);
    // Vertices at the same place in the two orders correspond: if the first order begins 4, 0 and
    // this one 2, 5, then 4 goes to 2 and 0 to 5. The first start itself yields the identity.
    for (std::int32_t i = 0; i < graph.vertices; ++i) image_[first_order_[i]] = order_[i];
    // Orientation is judged against the first start, so two mirrored starts differ by a rotation.
    elements_.push_back(motionOf(graph, faces, start.mirrored != starts_[0].mirrored));
  }
  return classify(elements_);
}

}  // namespace kavenor::names
