#include "isomer_code/canonical_code.h"

#include <algorithm>
#include <utility>

namespace kavenor::exact {

namespace {

// The t-th place round a vertex from place `entry`, in the rotation or against it.
constexpr std::uint8_t kTurn[2][3][3] = {
    {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}},
    {{0, 2, 1}, {1, 0, 2}, {2, 1, 0}},
};

}  // namespace

CanonicalCoder::Outcome CanonicalCoder::walk(const PlaneGraph& graph, CodeStart start,
                                             const std::uint32_t* best, std::uint32_t* out) {
  ++walk_counts_.walks;
  const std::int32_t first = start.dart / 3;
  const auto& turn = kTurn[start.mirrored ? 1 : 0];
  const std::int32_t* head = graph.head.data();
  const std::int32_t* reverse = graph.reverse.data();
  std::int32_t* queue = queue_.data();
  std::uint32_t* number = number_.data();
  std::uint8_t* entry = entry_.data();
  number[first] = 1;
  entry[first] = static_cast<std::uint8_t>(start.dart - 3 * first);
  queue[0] = first;
  std::int32_t length = 1;
  std::uint32_t next = 2;
  // The number of the neighbour through dart d, numbering it when new.
  const auto numberOf = [&](std::int32_t d) {
    const std::int32_t y = head[d];
    if (number[y] == 0) {
      number[y] = next++;
      entry[y] = static_cast<std::uint8_t>(reverse[d] - 3 * y);
      queue[length++] = y;
    }
    return number[y];
  };
  std::size_t position = 0;
  std::int32_t k = 0;
  bool smaller = best == nullptr;
  // While the code equals `best`, each vertex's three numbers are compared
  // with it; from the first difference on (or without `best`) not.
  for (; k < length && !smaller; ++k) {
    const std::int32_t x = queue[k];
    const std::uint8_t* places = turn[entry[x]];
    const std::uint32_t v0 = numberOf(3 * x + places[0]);
    const std::uint32_t v1 = numberOf(3 * x + places[1]);
    const std::uint32_t v2 = numberOf(3 * x + places[2]);
    const std::uint32_t* b = best + position;
    if (v0 != b[0] || v1 != b[1] || v2 != b[2]) {
      if (v0 != b[0] ? v0 > b[0] : v1 != b[1] ? v1 > b[1] : v2 > b[2]) {
        for (std::int32_t j = 0; j < length; ++j) number[queue[j]] = 0;
        walk_counts_.vertices += static_cast<std::uint64_t>(k) + 1;
        return Outcome::kLarger;
      }
      smaller = true;
    }
    out[position] = v0;
    out[position + 1] = v1;
    out[position + 2] = v2;
    position += 3;
  }
  for (; k < length; ++k) {
    const std::int32_t x = queue[k];
    const std::uint8_t* places = turn[entry[x]];
    out[position] = numberOf(3 * x + places[0]);
    out[position + 1] = numberOf(3 * x + places[1]);
    out[position + 2] = numberOf(3 * x + places[2]);
    position += 3;
  }
  for (std::int32_t j = 0; j < length; ++j) number[queue[j]] = 0;
  walk_counts_.vertices += static_cast<std::uint64_t>(k);
  return smaller ? Outcome::kSmaller : Outcome::kEqual;
}

namespace {

// Face sizes and counts above these are cut to them in a start's key (the
// cut keeps the key an invariant).
constexpr std::int32_t kSizeCut = 63;
constexpr std::int32_t kCountCut = 15;
// How many faces round the walk's first face a start's key holds.
constexpr std::int32_t kKeyFaces = 6;

}  // namespace

// The key of a start sees the walk's first face F (a face of the rarest
// size) and the faces across its edges in the order the walk turns round
// F, beginning at the first dart's edge: of each its size and how many
// faces of the rarest size border it, 10 bits a face, the first face
// highest. Not mirrored, the first dart d lies on F and the order is F's
// own; mirrored, d's reverse lies on F and the order is F's backwards. An
// isomorphism that keeps the orientation maps starts to starts of the same
// sense, one that reverses it maps (d, not mirrored) to (its image,
// mirrored) with F's order reversed; either way the keys agree. Only the
// starts with the smallest key are walked from.
void CanonicalCoder::chooseStarts(const PlaneGraph& graph, const Faces& faces) {
  const std::int32_t rarest = rarestFaceSize(faces, counts_);
  const std::int32_t* face_darts = faces.face_darts.data();
  const std::int32_t* dart_face = faces.dart_face.data();
  const std::int32_t* reverse = graph.reverse.data();
  borders_.assign(faces.count(), 0);
  for (std::int32_t f = 0; f < faces.count(); ++f) {
    if (faces.face_size[f] != rarest) continue;
    for (std::int32_t k = faces.face_start[f]; k < faces.face_start[f + 1]; ++k) {
      ++borders_[dart_face[reverse[face_darts[k]]]];
    }
  }
  std::uint64_t smallest = ~std::uint64_t{0};
  starts_.clear();
  const auto consider = [&](std::uint64_t key, CodeStart start) {
    if (key > smallest) return;
    if (key < smallest) starts_.clear();
    smallest = key;
    starts_.push_back(start);
  };
  const std::int32_t length = std::min(rarest, kKeyFaces);
  const std::uint64_t key_mask = (std::uint64_t{1} << (10 * length)) - 1;
  // The colours of the faces across F's edges, twice over, so that every
  // key is a window of `length` of them, read forwards or backwards; each
  // key comes from the one before by one shift.
  colours_.resize(2 * static_cast<std::size_t>(rarest));
  for (std::int32_t f = 0; f < faces.count(); ++f) {
    if (faces.face_size[f] != rarest) continue;
    const std::int32_t first = faces.face_start[f];
    for (std::int32_t j = 0; j < rarest; ++j) {
      const std::int32_t across = dart_face[reverse[face_darts[first + j]]];
      colours_[j] = colours_[j + rarest] =
          (static_cast<std::uint64_t>(std::min(faces.face_size[across], kSizeCut)) << 4) |
          static_cast<std::uint64_t>(std::min(borders_[across], kCountCut));
    }
    // along: colours j, j + 1, ..., the first highest; back: colours j,
    // j - 1, ..., likewise.
    std::uint64_t along = 0;
    std::uint64_t back = 0;
    for (std::int32_t i = 0; i < length - 1; ++i) along = (along << 10) | colours_[i];
    for (std::int32_t i = 0; i < length; ++i) back = (back << 10) | colours_[rarest - 1 - i];
    for (std::int32_t j = 0; j < rarest; ++j) {
      along = ((along << 10) | colours_[j + length - 1]) & key_mask;
      // back held the window from j - 1 down; j's comes by adding colour j
      // on top and dropping the lowest.
      back = (back >> 10) | (colours_[j] << (10 * (length - 1)));
      const std::int32_t dart = face_darts[first + j];
      consider(along, {dart, false});
      consider(back, {reverse[dart], true});
    }
  }
}

void CanonicalCoder::prepareWalks(const PlaneGraph& graph) {
  number_.assign(graph.vertices, 0);
  entry_.resize(graph.vertices);
  queue_.resize(graph.vertices);
  best_order_.resize(graph.vertices);
}

std::int32_t CanonicalCoder::classOf(std::int32_t index) {
  std::int32_t* parent = parent_.data();
  while (parent[index] != index) {
    parent[index] = parent[parent[index]];
    index = parent[index];
  }
  return index;
}

void CanonicalCoder::join(std::int32_t a, std::int32_t b) {
  a = classOf(a);
  b = classOf(b);
  if (a == b) return;
  if (class_size_[a] < class_size_[b]) std::swap(a, b);
  parent_[b] = a;
  class_size_[a] += class_size_[b];
  class_walked_[a] |= class_walked_[b];
}

void CanonicalCoder::beginJoining(const PlaneGraph& graph, std::size_t walked) {
  joining_ = true;
  const auto count = static_cast<std::int32_t>(starts_.size());
  start_index_.assign(2 * graph.head.size(), -1);
  parent_.resize(count);
  class_size_.assign(count, 1);
  class_walked_.assign(count, 0);
  for (std::int32_t i = 0; i < count; ++i) {
    parent_[i] = i;
    start_index_[starts_[i].packed()] = i;
  }
  // Every start before `walked` was walked too.
  for (std::size_t i = 0; i <= walked; ++i) class_walked_[i] = 1;
}

void CanonicalCoder::joinByAutomorphism(const PlaneGraph& graph, bool reverses) {
  image_.resize(graph.vertices);
  for (std::int32_t i = 0; i < graph.vertices; ++i) image_[best_order_[i]] = queue_[i];
  const std::int32_t* head = graph.head.data();
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(starts_.size()); ++i) {
    const CodeStart start = starts_[i];
    const std::int32_t tail = image_[start.dart / 3];
    const std::int32_t target = image_[head[start.dart]];
    const std::int32_t* round = head + 3 * tail;
    const std::int32_t dart = 3 * tail + (round[1] == target) + 2 * (round[2] == target);
    const std::int32_t other =
        start_index_[CodeStart{dart, start.mirrored != reverses}.packed()];
    if (other >= 0) join(i, other);
  }
}

CodeStart CanonicalCoder::canonicalCode(const PlaneGraph& graph, const Faces& faces,
                                        std::vector<std::uint32_t>& code) {
  const std::size_t darts = graph.head.size();
  prepareWalks(graph);
  code.resize(darts);
  trial_.resize(darts);
  chooseStarts(graph, faces);
  joining_ = false;
  bool have = false;
  for (std::size_t i = 0; i < starts_.size(); ++i) {
    const CodeStart start = starts_[i];
    if (joining_) {
      const std::int32_t root = classOf(static_cast<std::int32_t>(i));
      if (class_walked_[root]) continue;  // an automorphism maps a walked start onto it
      class_walked_[root] = 1;
    }
    const Outcome outcome = walk(graph, start, have ? code.data() : nullptr, trial_.data());
    if (outcome == Outcome::kSmaller) {
      std::swap(code, trial_);
      best_start_ = start;
      best_index_ = i;
      std::swap(best_order_, queue_);  // the next walk writes queue_ afresh
      have = true;
    } else if (outcome == Outcome::kEqual) {
      if (!joining_) beginJoining(graph, i);
      joinByAutomorphism(graph, start.mirrored != best_start_.mirrored);
    }
  }
  return best_start_;
}

void CanonicalCoder::canonicalStarts(std::vector<CodeStart>& starts) {
  starts.assign(1, best_start_);
  if (!joining_) return;
  const std::int32_t best = classOf(static_cast<std::int32_t>(best_index_));
  for (std::size_t i = 0; i < starts_.size(); ++i) {
    if (i != best_index_ && classOf(static_cast<std::int32_t>(i)) == best) {
      starts.push_back(starts_[i]);
    }
  }
}

void CanonicalCoder::codeFrom(const PlaneGraph& graph, CodeStart start,
                              std::vector<std::uint32_t>& code) {
  prepareWalks(graph);
  code.resize(graph.head.size());
  walk(graph, start, nullptr, code.data());
}

void CanonicalCoder::orderFrom(const PlaneGraph& graph, CodeStart start,
                               std::vector<std::int32_t>& order) {
  prepareWalks(graph);
  trial_.resize(graph.head.size());
  walk(graph, start, nullptr, trial_.data());
  order.assign(queue_.begin(), queue_.end());
}

}  // namespace kavenor::exact
