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

// How much walking a coder has done since it was made: walks begun and
// vertices listed by them (a walk that gives up early lists fewer).
struct WalkCounts {
  std::uint64_t walks = 0;
  std::uint64_t vertices = 0;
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
//
// Two walks that give the same code differ by an automorphism of the plane
// graph (keeping the orientation when both have the same sense), which maps
// every start to one with the same code. The starts are walked in order;
// each time a walk repeats the smallest code so far, the automorphism it
// shows joins the starts to their images, and a start joined to one walked
// before is not walked. Each such automorphism at least doubles the group
// they generate, so a graph whose starts all lie in one orbit (a prism, the
// icosahedral C60) takes a number of full walks that grows with the log of
// its group's order instead of with its size. The code and the start given
// are those of the walks from every start.
class CanonicalCoder {
 public:
  // Writes the canonical code of `graph` (connected, with `faces` traced)
  // into `code` and returns the first start, in the order walked, of a walk
  // that gives it.
  CodeStart canonicalCode(const PlaneGraph& graph, const Faces& faces,
                          std::vector<std::uint32_t>& code);

  // After canonicalCode: every start whose walk gives the canonical code,
  // the start returned first. There is one for each automorphism of the
  // plane graph (both senses: the mirror-image ones are the starts of the
  // other sense), so their count is the order of its automorphism group.
  void canonicalStarts(std::vector<CodeStart>& starts);

  // The starts canonicalCode chooses to walk from, in the order it walks
  // them (those with the smallest key); valid until the next call.
  const std::vector<CodeStart>& candidateStarts(const PlaneGraph& graph, const Faces& faces) {
    chooseStarts(graph, faces);
    return starts_;
  }

  // Writes the code of the one walk from `start` into `code`.
  void codeFrom(const PlaneGraph& graph, CodeStart start, std::vector<std::uint32_t>& code);

  // The vertices in the order the walk from `start` numbers them: vertex
  // order[i] gets the number i + 1. The walks from two starts of one code
  // give the automorphism order_a[i] -> order_b[i].
  void orderFrom(const PlaneGraph& graph, CodeStart start, std::vector<std::int32_t>& order);

  const WalkCounts& counts() const { return walk_counts_; }

 private:
  enum class Outcome { kSmaller, kEqual, kLarger };

  // Walks from `start` into `out` (3n entries). With `best`, gives up as
  // soon as the code exceeds it; tells whether the code written is smaller
  // than `best` (always, without it), equal to it or larger.
  Outcome walk(const PlaneGraph& graph, CodeStart start, const std::uint32_t* best,
               std::uint32_t* out);

  // Starts the joining of starts by automorphisms: each start in a class
  // of its own, none walked but `walked` (an index into starts_).
  void beginJoining(const PlaneGraph& graph, std::size_t walked);
  // Joins every start to its image under the automorphism that maps the
  // walk of best_order_ onto the last walk (queue_), with `reverses` when
  // it turns the orientation round.
  void joinByAutomorphism(const PlaneGraph& graph, bool reverses);
  std::int32_t classOf(std::int32_t index);
  void join(std::int32_t a, std::int32_t b);
  void prepareWalks(const PlaneGraph& graph);

  WalkCounts walk_counts_;
  CodeStart best_start_;
  std::size_t best_index_ = 0;           // of best_start_ in starts_
  bool joining_ = false;                 // an automorphism has been found for this graph
  std::vector<std::int32_t> best_order_;  // the vertex order of the best walk
  std::vector<std::int32_t> start_index_;  // by packed start: its index in starts_, or -1
  std::vector<std::int32_t> parent_;       // of each start's class (a union-find forest)
  std::vector<std::int32_t> class_size_;
  std::vector<std::uint8_t> class_walked_;  // by class root: a start of the class was walked
  std::vector<std::int32_t> image_;         // the automorphism being joined by, on vertices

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
