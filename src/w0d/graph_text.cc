#include "w0d/graph_text.h"

#include <array>
#include <charconv>
#include <cstring>

namespace kavenor {
namespace {

// " %3d" of every number below 1000.
struct Fields {
  std::array<std::array<char, 4>, 1000> text;
  Fields() {
    for (unsigned k = 0; k < 1000; ++k) {
      text[k] = {' ', k >= 100 ? char('0' + k / 100) : ' ', k >= 10 ? char('0' + k / 10 % 10) : ' ',
                 char('0' + k % 10)};
    }
  }
};
const Fields kFields;

// Number of decimal digits in 1 ... 2^32 - 1 at most (with the field's
// blank and width 3 at the least).
constexpr std::size_t kWidestField = 11;

// "%3d" of any value.
char* writeField(std::uint32_t value, char* into) {
  if (value < 1000) {
    std::memcpy(into, kFields.text[value].data() + 1, 3);
    return into + 3;
  }
  return std::to_chars(into, into + kWidestField, value).ptr;
}

// Every vertex number below 1000 and of degree 3: four table copies a record.
char* writeSmallCubic(const planar::PlanarGraph& graph, char* into) {
  const std::uint32_t* list = graph.neighbours.data();
  for (std::uint32_t v = 1; v <= graph.vertexCount(); ++v, list += 3) {
    std::memcpy(into, kFields.text[v].data() + 1, 3);
    std::memcpy(into + 3, kFields.text[list[0]].data(), 4);
    std::memcpy(into + 7, kFields.text[list[1]].data(), 4);
    std::memcpy(into + 11, kFields.text[list[2]].data(), 4);
    into[15] = '\n';
    into += 16;
  }
  return into;
}

char* writeAny(const planar::PlanarGraph& graph, char* into) {
  for (std::uint32_t v = 1; v <= graph.vertexCount(); ++v) {
    into = writeField(v, into);
    for (std::uint32_t w : graph.neighboursOf(v)) {
      *into++ = ' ';
      into = writeField(w, into);
    }
    *into++ = '\n';
  }
  return into;
}

bool smallCubic(const planar::PlanarGraph& graph) {
  return graph.vertexCount() < 1000 && graph.regular(3);
}

}  // namespace

std::size_t isomerTextBound(const planar::PlanarGraph& graph) {
  return (graph.vertexCount() + graph.neighbours.size()) * (kWidestField + 1) + 2;
}

char* writeIsomerText(const planar::PlanarGraph& graph, char* into) {
  into = smallCubic(graph) ? writeSmallCubic(graph, into) : writeAny(graph, into);
  into[0] = '0';
  into[1] = '\n';
  return into + 2;
}

}  // namespace kavenor
