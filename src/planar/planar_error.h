// The one error of the planar code reader: input that is not whole, valid
// planar code, with where it went wrong.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace kavenor::planar {

// `graph` is the 1-based number of the graph being read (1 for a fault of
// the header or of an empty input), `offset` the 0-based byte offset in the
// input of the entry at fault (for an input that ends inside a graph: the
// offset of the end). `problem` says what is wrong, without the place;
// what() gives "graph G, byte B: PROBLEM".
class PlanarError : public std::runtime_error {
 public:
  PlanarError(std::uint64_t graph, std::uint64_t offset, std::string problem);

  std::uint64_t graph() const { return graph_; }
  std::uint64_t offset() const { return offset_; }
  const std::string& problem() const { return problem_; }

 private:
  std::uint64_t graph_;
  std::uint64_t offset_;
  std::string problem_;
};

}  // namespace kavenor::planar
