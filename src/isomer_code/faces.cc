/*
 * Splits the darts into the cycles of face_next, one cycle per face, and judges the embedding from
 * the resulting tables. traceFaces must run first, since the other functions read what it fills;
 * isThreeConnected also overwrites `mark`.
 */
#include "isomer_code/faces.h"

#include <algorithm>

namespace kavenor::exact {

void traceFaces(const PlaneGraph& graph, Faces& faces) {
  const auto darts = static_cast<std::int32_t>(graph.head.size());
  const std::int32_t* next = graph.face_next.data();
  faces.dart_face.assign(darts, -1);
  faces.face_darts.resize(darts);  // every dart lies on exactly one face
  faces.face_start.clear();
  faces.face_size.clear();
  std::int32_t* dart_face = faces.dart_face.data();
  std::int32_t* face_darts = faces.face_darts.data();
  std::int32_t placed = 0;
  for (std::int32_t first = 0; first < darts; ++first) {
    if (dart_face[first] >= 0) continue;
    const auto face = static_cast<std::int32_t>(faces.face_size.size());
    const std::int32_t start = placed;
    std::int32_t d = first;
    // Ends only because face_next is a permutation of the darts: a walk that never came back to
    // `first` would write past face_darts.
    do {
      dart_face[d] = face;
      face_darts[placed++] = d;
      d = next[d];
    } while (d != first);
    faces.face_start.push_back(start);
    faces.face_size.push_back(placed - start);
  }
  // The closing entry lets face_start[f + 1] bound the last face too.
  faces.face_start.push_back(placed);
}

bool isSphereEmbedding(const PlaneGraph& graph, const Faces& faces) {
  // Each edge is two darts. A cube has 24 darts, so 8 - 12 + 6 = 2.
  const std::int64_t edges = static_cast<std::int64_t>(graph.head.size()) / 2;
  return graph.vertices - edges + faces.count() == 2;
}

bool isThreeConnected(const PlaneGraph& graph, Faces& faces) {
  faces.mark.assign(faces.count(), -1);
  for (std::int32_t f = 0; f < faces.count(); ++f) {
    for (std::int32_t k = faces.face_start[f]; k < faces.face_start[f + 1]; ++k) {
      const std::int32_t across = faces.dart_face[graph.reverse[faces.face_darts[k]]];
      if (across == f || faces.mark[across] == f) return false;
      // Stamped with f rather than a flag, so marks left by earlier faces need no clearing.
      faces.mark[across] = f;
    }
  }
  return true;
}

std::int32_t rarestFaceSize(const Faces& faces, std::vector<std::int32_t>& counts) {
  const std::int32_t* sizes = faces.face_size.data();
  std::int32_t largest = 0;
  for (std::int32_t f = 0; f < faces.count(); ++f) largest = std::max(largest, sizes[f]);
  counts.assign(static_cast<std::size_t>(largest) + 1, 0);
  for (std::int32_t f = 0; f < faces.count(); ++f) ++counts[sizes[f]];
  std::int32_t best_size = 0;
  for (std::int32_t size = 1; size <= largest; ++size) {
    // Sizes that no face has are skipped, and the strict comparison keeps the smaller size on a
    // tie. With 12 pentagons and 20 hexagons the result is 5; with no faces it is 0.
    if (counts[size] > 0 && (best_size == 0 || counts[size] < counts[best_size])) best_size = size;
  }
  return best_size;
}

}  // namespace kavenor::exact
