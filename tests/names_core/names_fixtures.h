// Named isomers for the tests of the names: the shipped complete sets named
// one isomer after another, and nauty's group orders to hold them against.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "isomer_code/isomer_fixtures.h"
#include "names_core/isomer_name.h"

namespace kavenor::testing {

// The scratch of naming one isomer after another.
struct NamingScratch {
  exact::IsomerScratch shape;
  names::IsomerNamer namer;
};

// The name of `isomer`; fails the test when it has none.
names::IsomerName nameOf(const Isomer& isomer, NamingScratch& scratch);

// The names of every isomer of the complete set "C20" ... "C80", in its order.
std::vector<names::IsomerName> namesOfSet(const std::string& set);

// The order of each graph's automorphism group by nauty (countg --a -V).
std::vector<std::int64_t> nautyGroupOrders(const std::vector<Isomer>& isomers);

// The pentagon places as text, "1 2 3 ... 12"; "" without a spiral.
std::string placesText(const names::IsomerName& name);

}  // namespace kavenor::testing
