/*
 * Rejects a graph with a face of another size than 5 or 6, then fills the name from the spiral
 * search and the symmetry finder.
 */
#include "names_core/isomer_name.h"

namespace kavenor::names {

// The face across an edge is the one that holds the reverse of its dart. Without pentagons the
// answer is true.
bool hasIsolatedPentagons(const exact::PlaneGraph& graph, const exact::Faces& faces) {
  for (std::int32_t f = 0; f < faces.count(); ++f) {
    if (faces.face_size[f] != 5) continue;
    for (std::int32_t k = faces.face_start[f]; k < faces.face_start[f + 1]; ++k) {
      if (faces.face_size[faces.dart_face[graph.reverse[faces.face_darts[k]]]] == 5) return false;
    }
  }
  return true;
}

bool IsomerNamer::name(const exact::PlaneGraph& graph, const exact::Faces& faces,
                       exact::CanonicalCoder& coder, IsomerName& name, std::string& fault) {
  for (std::int32_t f = 0; f < faces.count(); ++f) {
    const std::int32_t size = faces.face_size[f];
    if (size != 5 && size != 6) {
      fault = "not a fullerene (a face of " + std::to_string(size) +
              " sides, where a fullerene has faces of 5 and 6 only)";
      return false;
    }
  }
  // Clears what an earlier isomer left, such as places when this one has no spiral.
  name = IsomerName{};
  name.atoms = graph.vertices;
  name.ipr = hasIsolatedPentagons(graph, faces);
  name.spiral = spiral_.canonicalSpiral(graph, faces);
  if (name.hasSpiral()) {
    std::size_t at = 0;
    const std::vector<std::int32_t>& sizes = spiral_.sizes();
    // Sizes 5, 6, 5 at the start give places 1 and 3. By Euler's formula there are exactly 12
    // pentagons, so a whole spiral fills the array.
    for (std::size_t k = 0; k < sizes.size() && at < kPentagons; ++k) {
      if (sizes[k] == 5) name.places[at++] = static_cast<std::uint32_t>(k + 1);
    }
  }
  // Must come before symmetryOf, which asks the coder for its canonical starts without handing it
  // a graph.
  coder.canonicalCode(graph, faces, code_);
  const Symmetry symmetry = symmetry_.symmetryOf(graph, faces, coder);
  name.group = symmetry.group;
  name.order = symmetry.order;
  return true;
}

}  // namespace kavenor::names
