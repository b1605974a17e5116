#include "names_core/face_spiral.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace kavenor::names {

void SpiralSearch::linkRing(const exact::PlaneGraph& graph, const exact::Faces& faces) {
  const std::size_t darts = faces.face_darts.size();
  ring_.resize(darts);
  for (std::size_t k = 0; k < darts; ++k) {
    ring_[k] = faces.dart_face[graph.reverse[faces.face_darts[k]]];
  }
  placed_.assign(faces.count(), 0);
  open_.resize(faces.count());
  open_stamp_.assign(faces.count(), 0);
  stamp_ = 0;
}

// The faces across the edges of a face, in the order its darts are traced,
// make the rotation of the dual graph (a triangulation of the sphere) at
// that face, the same sense at every face. The faces placed so far fill a
// disc whose border runs from the first open face to the last face placed;
// the next face is the third corner of the triangle on the outer side of
// the edge between those two: going round the last face from the first
// open one, one step against the sense in which the second face followed
// the first.
bool SpiralSearch::wind(const exact::Faces& faces, std::int32_t first, std::int32_t side,
                        int sense, const std::int32_t* best) {
  const std::int32_t count = faces.count();
  if (stamp_ == std::numeric_limits<std::int32_t>::max()) {
    std::fill(placed_.begin(), placed_.end(), 0);
    std::fill(open_stamp_.begin(), open_stamp_.end(), 0);
    stamp_ = 0;
  }
  const std::int32_t stamp = ++stamp_;
  const std::int32_t* start = faces.face_start.data();
  const std::int32_t* size = faces.face_size.data();
  const std::int32_t* ring = ring_.data();
  // open_[f] is counted down from f's size, set the first time this
  // winding touches f (open_stamp_), so that a winding that gives up early
  // costs only the faces it placed.
  int* open = open_.data();
  std::int32_t* open_stamp = open_stamp_.data();
  const auto touch = [&](std::int32_t face) -> int& {
    if (open_stamp[face] != stamp) {
      open_stamp[face] = stamp;
      open[face] = size[face];
    }
    return open[face];
  };
  trial_.resize(count);
  trial_sizes_.resize(count);
  bool smaller = best == nullptr;
  // Places `face` k-th; false when its size makes the spiral larger than best.
  const auto place = [&](std::int32_t face, std::int32_t k) {
    placed_[face] = stamp;
    trial_[k] = face;
    trial_sizes_[k] = size[face];
    touch(face);
    for (std::int32_t j = start[face]; j < start[face + 1]; ++j) --touch(ring[j]);
    if (!smaller) {
      if (size[face] > best[k]) return false;
      smaller = size[face] < best[k];
    }
    return true;
  };
  if (count < 2 || !place(first, 0) || !place(ring[start[first] + side], 1)) return false;
  std::int32_t first_open = 0;
  for (std::int32_t k = 2; k < count; ++k) {
    while (first_open < k && open[trial_[first_open]] == 0) ++first_open;
    if (first_open >= k - 1) return false;
    const std::int32_t open_face = trial_[first_open];
    const std::int32_t last = trial_[k - 1];
    const std::int32_t* round = ring + start[last];
    const std::int32_t length = size[last];
    std::int32_t at = 0;
    while (at < length && round[at] != open_face) ++at;
    if (at == length) return false;
    std::int32_t after = at - sense;  // one step round the last face: -1 to length
    after += after < 0 ? length : after >= length ? -length : 0;
    const std::int32_t next = round[after];
    if (placed_[next] == stamp || !place(next, k)) return false;
  }
  return smaller;
}

bool SpiralSearch::searchStarts(const exact::Faces& faces, bool at_pentagons) {
  bool found = false;
  for (std::int32_t f = 0; f < faces.count(); ++f) {
    if ((faces.face_size[f] == 5) != at_pentagons) continue;
    for (std::int32_t side = 0; side < faces.face_size[f]; ++side) {
      for (const int sense : {1, -1}) {
        if (wind(faces, f, side, sense, found ? sizes_.data() : nullptr)) {
          std::swap(trial_, order_);
          std::swap(trial_sizes_, sizes_);
          found = true;
        }
      }
    }
  }
  return found;
}

SpiralKind SpiralSearch::canonicalSpiral(const exact::PlaneGraph& graph, const exact::Faces& faces) {
  linkRing(graph, faces);
  order_.clear();
  sizes_.clear();
  if (searchStarts(faces, true)) return SpiralKind::kFromPentagon;
  if (searchStarts(faces, false)) return SpiralKind::kFromOtherFace;
  order_.clear();
  sizes_.clear();
  return SpiralKind::kNone;
}

bool SpiralSearch::spiralFrom(const exact::PlaneGraph& graph, const exact::Faces& faces,
                              std::int32_t first, std::int32_t side, bool forward) {
  linkRing(graph, faces);
  order_.clear();
  sizes_.clear();
  if (!wind(faces, first, side, forward ? 1 : -1, nullptr)) return false;
  std::swap(trial_, order_);
  std::swap(trial_sizes_, sizes_);
  return true;
}

std::vector<std::int32_t> pentagonPlaces(const std::vector<std::int32_t>& sizes) {
  std::vector<std::int32_t> places;
  for (std::size_t k = 0; k < sizes.size(); ++k) {
    if (sizes[k] == 5) places.push_back(static_cast<std::int32_t>(k) + 1);
  }
  return places;
}

}  // namespace kavenor::names
