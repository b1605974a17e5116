#include "exact/canonical_code.h"

#include <utility>

namespace kavenor::exact {

namespace {

// The t-th place round a vertex from place `entry`, in the rotation or against it.
constexpr std::uint8_t kTurn[2][3][3] = {
    {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}},
    {{0, 2, 1}, {1, 0, 2}, {2, 1, 0}},
};

}  // namespace

bool CanonicalCoder::walk(const PlaneGraph& graph, CodeStart start, const std::uint32_t* best,
                          std::uint32_t* out) {
  const std::int32_t first = start.dart / 3;
  const auto& turn = kTurn[start.mirrored ? 1 : 0];
  std::int32_t* queue = queue_.data();
  std::uint32_t* number = number_.data();
  std::uint8_t* entry = entry_.data();
  number[first] = 1;
  entry[first] = static_cast<std::uint8_t>(start.dart - 3 * first);
  queue[0] = first;
  std::int32_t length = 1;
  std::uint32_t next = 2;
  bool smaller = best == nullptr;
  bool given_up = false;
  std::size_t position = 0;
  for (std::int32_t k = 0; k < length && !given_up; ++k) {
    const std::int32_t x = queue[k];
    const std::uint8_t* places = turn[entry[x]];
    for (int t = 0; t < 3; ++t) {
      const std::int32_t d = 3 * x + places[t];
      const std::int32_t y = graph.head[d];
      if (number[y] == 0) {
        number[y] = next++;
        entry[y] = static_cast<std::uint8_t>(graph.reverse[d] - 3 * y);
        queue[length++] = y;
      }
      const std::uint32_t value = number[y];
      if (!smaller) {
        if (value > best[position]) {
          given_up = true;
          break;
        }
        smaller = value < best[position];
      }
      out[position++] = value;
    }
  }
  for (std::int32_t k = 0; k < length; ++k) number[queue[k]] = 0;
  return smaller && !given_up;
}

namespace {

// What a walk's first dart sees, in face sizes: the face on its side (the
// one the walk turns into first), the face on its other side, the third
// face at its tail and at its head, and the third face at the head of the
// next dart on its side. Isomorphisms, mirror images included, keep it;
// only darts with the smallest are walked from.
std::uint64_t startKey(const PlaneGraph& graph, const Faces& faces, std::int32_t d,
                       bool mirrored) {
  const auto size = [&](std::int32_t dart) {
    return static_cast<std::uint64_t>(faces.face_size[faces.dart_face[dart]]);
  };
  // The third face at the head of dart `e`: the one on neither side of it.
  const auto thirdAtHead = [&](std::int32_t e) {
    const std::int32_t back = graph.reverse[e];
    const std::int32_t w = back / 3;
    return size(3 * w + (back - 3 * w + 2) % 3);
  };
  const std::int32_t back = graph.reverse[d];
  const std::int32_t v = d / 3;
  const std::int32_t w = back / 3;
  const std::uint64_t left = size(mirrored ? back : d);
  const std::uint64_t right = size(mirrored ? d : back);
  const std::uint64_t third_tail = size(3 * v + (d - 3 * v + 2) % 3);
  const std::uint64_t third_head = thirdAtHead(d);
  // One step further along the walk's first face: the third face at the
  // head of the dart that follows `d` on that face, in the walk's sense.
  const std::int32_t ahead = 3 * w + (back - 3 * w + (mirrored ? 2 : 1)) % 3;
  const std::uint64_t third_ahead = thirdAtHead(ahead);
  return (left << 50) | (right << 40) | (third_tail << 30) | (third_head << 20) |
         (third_ahead << 10);
}

}  // namespace

CodeStart CanonicalCoder::canonicalCode(const PlaneGraph& graph, const Faces& faces,
                                        std::vector<std::uint32_t>& code) {
  const std::size_t darts = graph.head.size();
  number_.assign(graph.vertices, 0);
  entry_.resize(graph.vertices);
  queue_.resize(graph.vertices);
  code.resize(darts);
  trial_.resize(darts);
  const std::int32_t rarest = rarestFaceSize(faces);
  std::uint64_t smallest = ~std::uint64_t{0};
  starts_.clear();
  // The darts whose side is a face of the rarest size: each dart of such a
  // face, and (mirrored) each dart whose reverse lies on one.
  for (std::int32_t f = 0; f < faces.count(); ++f) {
    if (faces.face_size[f] != rarest) continue;
    for (std::int32_t k = faces.face_start[f]; k < faces.face_start[f + 1]; ++k) {
      for (int mirrored = 0; mirrored < 2; ++mirrored) {
        const std::int32_t dart = faces.face_darts[k];
        const std::int32_t d = mirrored ? graph.reverse[dart] : dart;
        const std::uint64_t key = startKey(graph, faces, d, mirrored != 0);
        if (key > smallest) continue;
        if (key < smallest) starts_.clear();
        smallest = key;
        starts_.push_back({d, mirrored != 0});
      }
    }
  }
  CodeStart best_start;
  bool have = false;
  for (const CodeStart& start : starts_) {
    if (walk(graph, start, have ? code.data() : nullptr, trial_.data())) {
      std::swap(code, trial_);
      best_start = start;
      have = true;
    }
  }
  return best_start;
}

void CanonicalCoder::codeFrom(const PlaneGraph& graph, CodeStart start,
                              std::vector<std::uint32_t>& code) {
  number_.assign(graph.vertices, 0);
  entry_.resize(graph.vertices);
  queue_.resize(graph.vertices);
  code.resize(graph.head.size());
  walk(graph, start, nullptr, code.data());
}

}  // namespace kavenor::exact
