// How many graphs a planar code input held, per vertex count.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace kavenor {

class GraphCounts {
 public:
  void add(std::uint32_t vertices) { ++counts_[vertices]; }
  std::uint64_t total() const;

  // One line per vertex count, smallest first: "1812 graphs of 60
  // vertices" ("1 graph of 20 vertices"); "0 graphs" when there was none.
  // Each line ends with LF.
  std::string text() const;

 private:
  std::map<std::uint32_t, std::uint64_t> counts_;
};

}  // namespace kavenor
