// The canonical code of a 3-connected cubic plane graph: equal for two
// isomers exactly when they are isomorphic.
#pragma once

#include <cstdint>
#include <vector>

#include "isomer_code/faces.h"
#include "isomer_code/plane_graph.h"

namespace kavenor::exact {

// Where a walk begins: its first dart and whether it turns the other way
// round every vertex (the mirror image). Packed in 32 bits for storage.
struct CodeStart {
  std::int32_t dart = 0;
  bool mirrored = false;

  std::uint32_t packed() const { return static_cast<std::uint32_t>(dart) * 2u + mirrored; }
  static CodeStart unpacked(std::uint32_t value) {
    return {static_cast<std::int32_t>(value / 2), (value & 1u) != 0};
  }
};

// Computes codes; holds the scratch of its walks, so one coder serves one
// thread at a time and any number of isomers one after another.
//
// A walk numbers the vertices breadth first: the first dart's tail is 1;
// each vertex, taken in the order numbered, lists its three neighbours in
// the rotation (or, mirrored, against it) beginning with the one it was
// reached from (for vertex 1 the first dart's head), and a neighbour not
// yet numbered gets the next number. The code is the sequence of the 3n
// listed numbers; the graph can be rebuilt from it, so equal codes mean
// isomorphic plane graphs. The canonical code is the smallest code over
// the walks from every dart whose face (mirrored: the face on its other
// side) has the rarest face size, in both senses, narrowed to those whose
// faces around that face give the smallest key (an invariant choice, see
// the source). A 3-connected plane graph has one embedding up to mirror
// image, so this decides isomorphism.
class CanonicalCoder {
 public:
  // Writes the canonical code of `graph` (connected, with `faces` traced)
  // into `code` and returns the start of a walk that gives it.
  CodeStart canonicalCode(const PlaneGraph& graph, const Faces& faces,
                          std::vector<std::uint32_t>& code);

  // Writes the code of the one walk from `start` into `code`.
  void codeFrom(const PlaneGraph& graph, CodeStart start, std::vector<std::uint32_t>& code);

 private:
  // Walks from `start` into `out` (3n entries). With `best`, gives up as
  // soon as the code exceeds it; returns true when the code written is
  // smaller than `best` (always, without it).
  bool walk(const PlaneGraph& graph, CodeStart start, const std::uint32_t* best,
            std::uint32_t* out);

  std::vector<std::uint32_t> number_;  // 0 for a vertex not numbered yet
  std::vector<std::uint8_t> entry_;    // the rotation place a vertex was reached from
  std::vector<std::int32_t> queue_;
  // Fills starts_ with the starts to walk from.
  void chooseStarts(const PlaneGraph& graph, const Faces& faces);

  std::vector<std::uint32_t> trial_;
  std::vector<CodeStart> starts_;
  std::vector<std::int32_t> counts_;    // faces of each size
  std::vector<std::int32_t> borders_;   // faces of the rarest size along each face
  std::vector<std::uint64_t> colours_;  // the faces across one face's edges
};

}  // namespace kavenor::exact
