// Isomer sets and graphs for the tests of exact pairing: the shipped
// complete sets, the changes that must keep an isomer's canonical code, and
// small graphs that must be refused.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "isomer_code/isomer_shape.h"

namespace kavenor::testing {

// The neighbours of one isomer: three per vertex, numbered from 1, record
// k being vertex k, as a graph file lists them.
using Isomer = std::vector<std::int32_t>;

// The text of the complete set "C20" ... "C80" as shipped with the
// project (unpacked when it is kept packed).
std::string completeSetText(const std::string& set);

// The isomers of a graph file's text.
std::vector<Isomer> isomersOf(const std::string& text);

// A graph file holding `isomers`, in the layout generators write.
std::string graphFileText(const std::vector<Isomer>& isomers);

// The same isomer with its vertices renumbered by a random permutation;
// each vertex keeps the cyclic order of its neighbours.
Isomer relabelled(const Isomer& isomer, std::mt19937& random);

// The mirror image: every vertex lists its neighbours the other way round.
Isomer mirrored(const Isomer& isomer);

// Every record's three neighbours in a random order (in general no longer
// a plane rotation system).
Isomer shuffledNeighbours(const Isomer& isomer, std::mt19937& random);

// The prism over a k-gon (k >= 3): two k-gons joined by k squares, 2k
// vertices, the neighbours of each in the order of a plane embedding.
Isomer prism(std::int32_t k);

// The canonical code; fails the test when the isomer has none.
std::vector<std::uint32_t> codeOf(const Isomer& isomer, exact::IsomerScratch& scratch);

// The graph in graph6, one line without its line end.
std::string graph6(const Isomer& isomer);

// The lines of a relation file as kavenor writes them, with CR LF: a pair
// record, a no-partner record, and the already-linked warning.
std::string pairRecord(int isomer, int partner);
std::string noPartnerRecord(int isomer);
std::string linkedRecord(int partner, int earlier);

// The graphs in graph6, one line each, for nauty's programs.
std::string graph6Lines(const std::vector<Isomer>& isomers);

}  // namespace kavenor::testing
