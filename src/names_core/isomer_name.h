// What the literature names a fullerene isomer by: its canonical face
// spiral, whether its pentagons are isolated, and its symmetry.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "isomer_code/canonical_code.h"
#include "isomer_code/faces.h"
#include "isomer_code/plane_graph.h"
#include "names_core/face_spiral.h"
#include "names_core/point_group.h"

namespace kavenor::names {

// A fullerene has 12 pentagons; the spiral is given by their places.
inline constexpr std::size_t kPentagons = 12;

struct IsomerName {
  std::int32_t atoms = 0;
  bool ipr = false;  // isolated pentagons: no two share an edge
  SpiralKind spiral = SpiralKind::kNone;
  std::array<std::uint32_t, kPentagons> places{};  // 1-based, rising; for a spiral only
  PointGroup group = PointGroup::kUnknown;
  std::int32_t order = 0;  // of the automorphism group

  bool hasSpiral() const { return spiral != SpiralKind::kNone; }
};

// Names isomers; holds the scratch, so one namer serves one thread at a
// time and any number of isomers one after another.
class IsomerNamer {
 public:
  // Names the isomer of `graph` (a 3-connected cubic plane graph with
  // `faces` traced), using `coder` for its automorphisms. False, with the
  // reason in `fault`, when it is no fullerene (a face of another size than
  // 5 or 6).
  bool name(const exact::PlaneGraph& graph, const exact::Faces& faces,
            exact::CanonicalCoder& coder, IsomerName& name, std::string& fault);

  // The canonical code of the isomer named last.
  const std::vector<std::uint32_t>& code() const { return code_; }

 private:
  SpiralSearch spiral_;
  SymmetryFinder symmetry_;
  std::vector<std::uint32_t> code_;
};

// True when no two pentagons of `graph` share an edge.
bool hasIsolatedPentagons(const exact::PlaneGraph& graph, const exact::Faces& faces);

}  // namespace kavenor::names
