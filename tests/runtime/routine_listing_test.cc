// The listing of active routines after a report: short routine names and
// aligned columns.
#include "runtime/routine_listing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace kavenor {
namespace {

// Checks how full signatures are shortened to routine names and how a snapshot of routines is laid
// out as a table. The snapshots are filled by hand through entry, and listingLines has them
// written to a temporary file and reads that back, so the results do not depend on which routines
// are really active.
struct NameCase {
  const char* full;
  const char* short_name;
};

TEST(ShortRoutineName, KeepsTheNameAReaderLooksFor) {
  // Return type, kavenor namespace, anonymous namespace and parameters go, while a class name
  // stays. The anonymous namespace appears in the spellings of both GCC and Clang. Blanks and
  // commas inside a return type must not split the name, and the first parentheses of operator()
  // belong to the name.
  const NameCase cases[] = {
      {"void kavenor::openSlot(Slot, std::string_view, OpenStatus)", "openSlot"},
      {"void kavenor::{anonymous}::runSteps(kavenor::OutsideFlows*)", "runSteps"},
      {"void kavenor::(anonymous namespace)::runSteps(kavenor::OutsideFlows *)", "runSteps"},
      {"int kavenor::Dialogue::run()", "Dialogue::run"},
      {"kavenor::Dialogue::Dialogue()", "Dialogue::Dialogue"},
      {"const char* kavenor::name(int)", "name"},
      {"unsigned int kavenor::count()", "count"},
      {"std::vector<std::pair<int, int> > kavenor::pairs(std::span<const double>)", "pairs"},
      {"bool kavenor::Less::operator()(int, int) const", "Less::operator()"},
      {"int main()", "main"},
      {"", ""},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(shortRoutineName(c.full), c.short_name) << c.full;
  }
}

// What writeRoutineListing writes for `routines`, line by line.
std::vector<std::string> listingLines(const RoutineSnapshot& routines) {
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  writeRoutineListing(::fileno(file), routines);
  // The listing is written through the descriptor, which shares its position with the stream, so
  // the stream has to go back to the start before reading.
  std::rewind(file);
  std::vector<std::string> lines;
  char buffer[600];
  while (std::fgets(buffer, sizeof buffer, file) != nullptr) lines.emplace_back(buffer);
  std::fclose(file);
  return lines;
}

RoutineEntry entry(const char* module, const char* routine, unsigned line, const char* file,
                   std::uintptr_t address) {
  // The number becomes a pointer only to be printed.
  return {module, reinterpret_cast<const void*>(address), routine, line, file};
}

TEST(RoutineListing, ColumnsLineUpUnderTheirHeadingsInnermostFirst) {
  RoutineSnapshot routines;
  // Entry 0 is the outermost routine and depth tells how many entries count; the listing runs from
  // the last one back to the first.
  routines.entries[0] = entry("app", "void kavenor::{anonymous}::runSteps(kavenor::OutsideFlows*)",
                              83, "src/app/dialogue.cc", 0x55b13404ed1b);
  routines.entries[1] = entry("runtime", "void kavenor::openSlot(Slot, std::string_view, OpenStatus)",
                              162, "src/runtime/file_slots.cc", 0xab);
  routines.depth = 2;
  const std::vector<std::string> lines = listingLines(routines);
  ASSERT_EQ(lines.size(), 3u);
  // Each column is as wide as its longest cell plus two blanks: the source of 29 characters puts
  // the address at 31 characters after the start of its column.
  EXPECT_EQ(lines[0], "module   routine   source                         address\n");
  EXPECT_EQ(lines[1], "runtime  openSlot  src/runtime/file_slots.cc:162  0x00000000000000ab\n");
  EXPECT_EQ(lines[2], "app      runSteps  src/app/dialogue.cc:83         0x000055b13404ed1b\n");
}

TEST(RoutineListing, NoRoutinesIsTheHeadingAlone) {
  const std::vector<std::string> lines = listingLines(RoutineSnapshot{});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "module  routine  source  address\n");
}

}  // namespace
}  // namespace kavenor
