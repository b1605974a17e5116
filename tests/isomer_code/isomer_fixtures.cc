/*
 * Supplies the isomer lists, altered copies and expected texts that the tests compare against. A
 * set's text passes through isomersOf into flat vectors of three neighbours per vertex. The
 * functions that alter an isomer take such a vector and return a new one, and codeOf and graph6
 * turn one into something comparable. Randomness comes from the caller's generator, so a fixed
 * seed and call order repeat the same permutations with the same standard library.
 */
#include "isomer_code/isomer_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <sstream>

#include "isomer_code/canonical_code.h"
#include "support/temp_folder.h"

namespace kavenor::testing {

namespace {

std::string unpacked(const std::filesystem::path& packed) {
  const std::string command = "xz -dc '" + packed.string() + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr) << command;
  std::string text;
  // EXPECT_NE records a failure but does not return, so the null pipe must be caught here before
  // fread uses it.
  if (pipe == nullptr) return text;
  char part[1 << 16];
  for (std::size_t got; (got = std::fread(part, 1, sizeof part, pipe)) > 0;) text.append(part, got);
  // pclose yields the command's exit status, so a damaged archive fails the test even though the
  // text read so far is still returned.
  EXPECT_EQ(::pclose(pipe), 0) << command;
  return text;
}

}  // namespace

std::string completeSetText(const std::string& set) {
  const std::filesystem::path source(KAVENOR_SOURCE_DIR);
  // The first existing path wins, so a plain file hides a packed one of the same name.
  for (const std::filesystem::path& plain :
       {source / "tests/data" / (set + ".w0d"), source / "examples" / (set + ".w0d")}) {
    if (std::filesystem::exists(plain)) return readFile(plain);
  }
  for (const std::filesystem::path& packed :
       {source / "tests/data/fullerenes" / (set + ".w0d.xz"),
        source / "bench/data" / (set + ".w0d.xz")}) {
    if (std::filesystem::exists(packed)) return unpacked(packed);
  }
  // ADD_FAILURE does not stop the caller, which gets an empty text; isomersOf turns that into an
  // empty list.
  ADD_FAILURE() << "no complete set " << set;
  return "";
}

std::vector<Isomer> isomersOf(const std::string& text) {
  std::vector<Isomer> isomers;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);  // the header
  Isomer current;
  while (std::getline(lines, line)) {
    std::istringstream values(line);
    std::vector<std::int32_t> numbers;
    for (std::int32_t value; values >> value;) numbers.push_back(value);
    // A lone 0 closes an isomer. In a line of four numbers the first, the vertex's own number, is
    // dropped, so the order of the lines alone decides the numbering.
    if (numbers.size() == 1 && numbers[0] == 0) {
      isomers.push_back(std::move(current));
      current.clear();
    } else if (numbers.size() == 4) {
      current.insert(current.end(), numbers.begin() + 1, numbers.end());
    } else if (!numbers.empty()) {
      ADD_FAILURE() << "not a record: " << line;
    }
  }
  // Keeps a last isomer whose closing 0 is absent.
  if (!current.empty()) isomers.push_back(std::move(current));
  return isomers;
}

std::string graphFileText(const std::vector<Isomer>& isomers) {
  std::string text = ">>writegraph0d planar<<\n";
  char record[64];
  for (const Isomer& isomer : isomers) {
    for (std::size_t v = 0; v < isomer.size() / 3; ++v) {
      std::snprintf(record, sizeof record, "%3zu %3d %3d %3d\n", v + 1, isomer[3 * v],
                    isomer[3 * v + 1], isomer[3 * v + 2]);
      text += record;
    }
    text += "0\n";
  }
  return text;
}

Isomer relabelled(const Isomer& isomer, std::mt19937& random) {
  const std::size_t n = isomer.size() / 3;
  std::vector<std::int32_t> to(n);  // old vertex v - 1 becomes to[v - 1]
  std::iota(to.begin(), to.end(), 1);
  std::shuffle(to.begin(), to.end(), random);
  Isomer result(isomer.size());
  for (std::size_t v = 0; v < n; ++v) {
    // With to = {3, 1, 2, ...}, old vertex 1 fills record 3 (indices 6 to 8) and a neighbour 2 is
    // written as 1. Slot i stays slot i, which preserves the cyclic order.
    for (int i = 0; i < 3; ++i) result[3 * (to[v] - 1) + i] = to[isomer[3 * v + i] - 1];
  }
  return result;
}

Isomer mirrored(const Isomer& isomer) {
  Isomer result(isomer);
  // Swapping two of three entries reverses the cycle: (a, b, c) becomes (a, c, b), which is (c, b,
  // a) rotated.
  for (std::size_t v = 0; v < isomer.size() / 3; ++v) std::swap(result[3 * v + 1], result[3 * v + 2]);
  return result;
}

Isomer shuffledNeighbours(const Isomer& isomer, std::mt19937& random) {
  Isomer result(isomer);
  for (std::size_t v = 0; v < isomer.size() / 3; ++v) {
    std::shuffle(result.begin() + 3 * v, result.begin() + 3 * v + 3, random);
  }
  return result;
}

Isomer prism(std::int32_t k) {
  Isomer neighbours;
  neighbours.reserve(6 * static_cast<std::size_t>(k));
  // Outer vertex i is i + 1, inner vertex i is k + i + 1; both k-gons run
  // counter-clockwise, each vertex lists its neighbours counter-clockwise.
  for (std::int32_t i = 0; i < k; ++i) {
    // Adding k - 1 instead of subtracting 1 keeps the remainder non-negative at i = 0. For k = 3,
    // vertex 1 gets 2, 4, 3 and inner vertex 4 gets 1, 5, 6.
    neighbours.insert(neighbours.end(), {(i + 1) % k + 1, k + i + 1, (i + k - 1) % k + 1});
  }
  for (std::int32_t i = 0; i < k; ++i) {
    neighbours.insert(neighbours.end(), {i + 1, k + (i + 1) % k + 1, k + (i + k - 1) % k + 1});
  }
  return neighbours;
}

std::vector<std::uint32_t> codeOf(const Isomer& isomer, exact::IsomerScratch& scratch) {
  const exact::Shape shape = exact::shapeIsomer(isomer, scratch);
  EXPECT_EQ(shape.fault, exact::ShapeFault::kNone) << shape.detail;
  // An isomer with a fault gives an empty code, and the coder never runs on its scratch data.
  if (shape.fault != exact::ShapeFault::kNone) return {};
  std::vector<std::uint32_t> code;
  scratch.coder.canonicalCode(scratch.graph, scratch.faces, code);
  return code;
}

std::string graph6(const Isomer& isomer) {
  const auto n = static_cast<std::int32_t>(isomer.size() / 3);
  std::string text;
  if (n <= 62) {
    text += static_cast<char>(n + 63);
  } else {
    text += '~';
    // Three six-bit groups, highest first: n = 80 gives 0, 1, 16 and so "~?@O".
    for (int shift : {12, 6, 0}) text += static_cast<char>(((n >> shift) & 63) + 63);
  }
  std::vector<char> bits;
  for (std::int32_t j = 1; j < n; ++j) {
    for (std::int32_t i = 0; i < j; ++i) {
      // Only the row of the smaller vertex i is read, so the neighbour lists must be symmetric for
      // the graph to come out whole.
      const auto* row = &isomer[3 * i];
      bits.push_back(row[0] == j + 1 || row[1] == j + 1 || row[2] == j + 1);
    }
  }
  while (bits.size() % 6) bits.push_back(0);
  for (std::size_t k = 0; k < bits.size(); k += 6) {
    int value = 0;
    // The first bit is the highest of its six. For n = 20, 190 bits are padded to 192 and make 32
    // characters.
    for (std::size_t b = k; b < k + 6; ++b) value = value * 2 + bits[b];
    text += static_cast<char>(value + 63);
  }
  return text;
}

std::string pairRecord(int isomer, int partner) {
  char record[40];
  std::snprintf(record, sizeof record, "%12d%12d\r\n", isomer, partner);
  return record;
}

std::string noPartnerRecord(int isomer) {
  char record[40];
  std::snprintf(record, sizeof record, "%12d  ????????\r\n", isomer);
  return record;
}

std::string linkedRecord(int partner, int earlier) {
  char record[120];
  std::snprintf(record, sizeof record,
                "Warning: The isomer%12d in another file has already linked to isomer%12d in "
                "current file\r\n",
                partner, earlier);
  return record;
}

std::string graph6Lines(const std::vector<Isomer>& isomers) {
  std::string lines;
  for (const Isomer& isomer : isomers) lines += graph6(isomer) + "\n";
  return lines;
}

}  // namespace kavenor::testing
