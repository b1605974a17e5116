// The face spiral of a cubic plane graph: its faces listed so that each is
// adjacent to the one before it and to the first face listed that still has
// neighbours not yet listed. A spiral is fixed by its first face, its
// second face (a neighbour of the first) and its sense; the canonical one
// is the spiral whose sequence of face sizes is smallest. Written here
// because no library we depend on lists face spirals.
#pragma once

#include <cstdint>
#include <vector>

#include "isomer_code/faces.h"
#include "isomer_code/plane_graph.h"

namespace kavenor::names {

// Where the canonical spiral came from.
enum class SpiralKind {
  kNone,            // no start gives a spiral
  kFromPentagon,    // the first face is a pentagon
  kFromOtherFace,   // no start at a pentagon gives one; the first face is another
};

// Finds canonical spirals; holds the scratch of its windings, so one search
// serves one thread at a time and any number of graphs one after another.
class SpiralSearch {
 public:
  // The spiral with the smallest sequence of face sizes over every start
  // (first face, second face, sense) at a pentagon, or, when none of those
  // completes, over every start at the other faces. `graph` is connected
  // with `faces` traced (a sphere embedding). The faces in the spiral's
  // order are in order(), their sizes in sizes(); both empty for kNone.
  SpiralKind canonicalSpiral(const exact::PlaneGraph& graph, const exact::Faces& faces);

  // The spiral from one start: first face `first`, second face the one
  // across its `side`-th edge (in the order faces.face_darts trace it),
  // going on in the sense `forward` or against it. True when every face is
  // listed; the faces are then in order().
  bool spiralFrom(const exact::PlaneGraph& graph, const exact::Faces& faces, std::int32_t first,
                  std::int32_t side, bool forward);

  const std::vector<std::int32_t>& order() const { return order_; }
  const std::vector<std::int32_t>& sizes() const { return sizes_; }

 private:
  // Lays the spiral from the start into trial_ and trial_sizes_; with
  // `best`, gives up as soon as its sizes exceed best's. True when it
  // completes and (with `best`) is smaller.
  bool wind(const exact::Faces& faces, std::int32_t first, std::int32_t side, int sense,
            const std::int32_t* best);
  void linkRing(const exact::PlaneGraph& graph, const exact::Faces& faces);
  // Tries every start at the faces `at_pentagons` selects; true when one
  // completes.
  bool searchStarts(const exact::Faces& faces, bool at_pentagons);

  std::vector<std::int32_t> ring_;       // by face_darts' order: the face across each edge
  std::vector<std::int32_t> placed_;     // the winding that placed each face (a stamp)
  std::vector<int> open_;                // neighbours of each face not placed yet
  std::vector<std::int32_t> open_stamp_;  // the winding that set open_ of each face
  std::vector<std::int32_t> trial_;
  std::vector<std::int32_t> trial_sizes_;
  std::vector<std::int32_t> order_;
  std::vector<std::int32_t> sizes_;
  std::int32_t stamp_ = 0;
};

// The 1-based places of the pentagons in a spiral's face sizes.
std::vector<std::int32_t> pentagonPlaces(const std::vector<std::int32_t>& sizes);

}  // namespace kavenor::names
