// How typed and fixed names become the file names that slots hold.
#include "runtime/slot_names.h"

#include <gtest/gtest.h>

#include <string>

#include "inside_folder.h"
#include "support/temp_folder.h"

namespace kavenor {
namespace {

using testing::InsideFolder;
using testing::TempFolder;

// Checks the two steps that names go through, trimSlotName for the outer characters and fullPathOf
// for the folder, each by itself. Both have a limit of 256 characters but treat it differently:
// trimming cuts a longer name, while a longer path is given up in favour of the name as it came.
struct TrimCase {
  const char* what;
  std::string name;
  std::string expected;
};

TEST(TrimSlotName, CutsTo256ThenDropsOuterBlanksAndTrailingNuls) {
  using namespace std::string_literals;
  // The cut comes before the trimming, so 250 blanks and ten letters leave "abcdef", and a letter
  // after 256 blanks is lost. The s suffix keeps NULs inside a literal, where a plain one would
  // end at the first.
  const TrimCase cases[] = {
      {"plain name", "C60.w0d", "C60.w0d"},
      {"blanks around", "  C60.w0d  ", "C60.w0d"},
      {"80-character field", "C60.w0d" + std::string(73, ' '), "C60.w0d"},
      {"inner blanks and tabs stay", "my file\t1.txt   ", "my file\t1.txt"},
      {"leading tab stays", "\tname ", "\tname"},
      {"trailing tab stays", "name\t", "name\t"},
      {"trailing NULs and blanks", "name\0\0 \0 "s, "name"},
      {"inner NUL stays", "na\0me"s, "na\0me"s},
      {"empty", "", ""},
      {"blanks only", std::string(80, ' '), ""},
      {"name beyond the cut", std::string(256, ' ') + "x", ""},
      {"name cut inside", std::string(250, ' ') + "abcdefghij", "abcdef"},
      {"long name", std::string(300, 'x'), std::string(256, 'x')},
      {"cut leaves a trailing blank", std::string(255, 'x') + " y", std::string(255, 'x')},
  };
  for (const TrimCase& c : cases) {
    EXPECT_EQ(trimSlotName(c.name), c.expected) << c.what;
  }
}

TEST(FullPathOf, AbsoluteNamesStayAsTheyAre) {
  for (const char* name : {"/", "/tmp/C60.w0d", "/no such folder/a b.txt"}) {
    EXPECT_EQ(fullPathOf(name), name);
  }
}

TEST(FullPathOf, RelativeNamesResolveAgainstTheCurrentFolder) {
  TempFolder folder;
  InsideFolder inside(folder.path());
  const std::string here = InsideFolder::current();
  EXPECT_EQ(fullPathOf("result.txt"), here + "/result.txt");
  EXPECT_EQ(fullPathOf("a b\tc"), here + "/a b\tc");
  EXPECT_EQ(fullPathOf("sub/C60.w0d"), here + "/sub/C60.w0d");
}

TEST(FullPathOf, PathBeyond256CharactersFallsBackToTheName) {
  TempFolder folder;
  InsideFolder inside(folder.path());
  const std::string here = InsideFolder::current();
  ASSERT_LT(here.size() + 1, 256u) << "the temporary folder's path is too long";
  // Folder, slash and name make exactly 256 characters, the longest path accepted; one more letter
  // brings the bare name back. The assertion above keeps this unsigned subtraction from wrapping.
  const std::string fits(256 - here.size() - 1, 'f');
  const std::string too_long = fits + "g";
  EXPECT_EQ(fullPathOf(fits), here + "/" + fits);
  EXPECT_EQ(fullPathOf(too_long), too_long);
}

}  // namespace
}  // namespace kavenor
