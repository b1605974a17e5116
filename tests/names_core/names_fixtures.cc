/*
 * Produces the values the naming tests compare: isomer names from the library, and automorphism
 * group orders from the external program nauty-countg. An isomer is first shaped into the caller's
 * scratch; the namer then reads the graph, faces and coder left there, so the two steps cannot be
 * swapped. Group orders travel through a graph6 file and a shell command, and come back in the
 * order of the input.
 */
#include "names_core/names_fixtures.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/temp_folder.h"

namespace kavenor::testing {

names::IsomerName nameOf(const Isomer& isomer, NamingScratch& scratch) {
  names::IsomerName name;
  const exact::Shape shape = exact::shapeIsomer(isomer, scratch.shape);
  // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value; the
  // return below then keeps a faulty shape from the namer.
  EXPECT_EQ(shape.fault, exact::ShapeFault::kNone) << shape.detail;
  if (shape.fault != exact::ShapeFault::kNone) return name;
  std::string fault;
  EXPECT_TRUE(scratch.namer.name(scratch.shape.graph, scratch.shape.faces, scratch.shape.coder,
                                 name, fault))
      << fault;
  return name;
}

std::vector<names::IsomerName> namesOfSet(const std::string& set) {
  NamingScratch scratch;
  std::vector<names::IsomerName> names;
  for (const Isomer& isomer : isomersOf(completeSetText(set))) names.push_back(nameOf(isomer, scratch));
  return names;
}

std::vector<std::int64_t> nautyGroupOrders(const std::vector<Isomer>& isomers) {
  TempFolder folder;
  folder.write("in.g6", graph6Lines(isomers));
  // nauty takes about 2 ms a graph of 80 vertices: four runs side by side,
  // each on its own range of lines (-p), their outputs read in turn.
  constexpr std::size_t kParts = 4;
  std::string command;
  const std::size_t count = isomers.size();
  std::size_t parts = 0;
  for (std::size_t part = 0; part < kParts; ++part) {
    // The ranges count from 1, include both ends and leave no gap: 10 graphs give 1-2, 3-5, 6-7
    // and 8-10, while a single graph gives three empty ranges, 1 to 0, and then 1-1.
    const std::size_t from = count * part / kParts + 1;
    const std::size_t to = count * (part + 1) / kParts;
    if (from > to) continue;
    command += "nauty-countg --a -V -q -p" + std::to_string(from) + ":" + std::to_string(to) +
               " '" + (folder / "in.g6").string() + "' > '" +
               (folder / ("out" + std::to_string(parts++))).string() + "' 2>&1 & ";
  }
  command += "wait";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  // "Graph 1 : groupsize=4", one line per graph.
  std::vector<std::int64_t> orders;
  // Reading the outputs in the order of their ranges keeps orders[k] with isomers[k].
  for (std::size_t part = 0; part < parts; ++part) {
    std::istringstream out(folder.read("out" + std::to_string(part)));
    for (std::string line; std::getline(out, line);) {
      const std::size_t at = line.find("groupsize=");
      if (at != std::string::npos) orders.push_back(std::stoll(line.substr(at + 10)));
    }
  }
  return orders;
}

std::string placesText(const names::IsomerName& name) {
  if (!name.hasSpiral()) return "";
  std::string text;
  for (const std::uint32_t place : name.places) {
    if (!text.empty()) text += ' ';
    text += std::to_string(place);
  }
  return text;
}

}  // namespace kavenor::testing
