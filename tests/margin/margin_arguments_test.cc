// The command line of kavenor-margin: what is accepted and what is a
// usage error, with the reason the error names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/command_error.h"
#include "margin/margin_arguments.h"

namespace kavenor {
namespace {

// What the command line gives: the files and the picture, or the usage
// error (empty: none) with its reason; --help and --version are the
// frame's (tests/command).
struct ArgumentCase {
  // Becomes the test's name suffix, so it must be unique and hold only letters, digits and
  // underscores.
  std::string name;
  std::vector<std::string> arguments;
  // Compared only when the command line is accepted; cases that expect an error leave it empty.
  std::vector<std::string> files;
  std::string picture;  // empty: none
  std::string error;
  friend void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.name; }
};

class MarginArgumentsTest : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(MarginArgumentsTest, Parses) {
  const ArgumentCase& c = GetParam();
  try {
    // Both parsing steps stand inside the try, so a usage error may come from either one.
    const MarginArguments parsed =
        marginArguments(parseCommandLine(marginCommand(), c.arguments));
    // Reached only if nothing was thrown, so a case that expects an error fails here by its
    // non-empty text.
    EXPECT_EQ("", c.error) << "accepted";
    EXPECT_EQ(parsed.files, c.files);
    EXPECT_EQ(parsed.picture.value_or(""), c.picture);
  } catch (const CommandError& error) {
    EXPECT_EQ(error.kind(), CommandError::Kind::kUsage);
    // The whole message must match. An accepted case that throws fails here too, because its
    // expected error is empty.
    EXPECT_EQ(error.what(), c.error);
  }
}

// One character more than the 256 that the expected message allows.
const std::string kLongName(257, 'a');

// The cases separate a final --plot, which has no value at all, from --plot=, whose value is
// empty; each has its own message. G.SVG shows that the ending is accepted in capitals, and after
// a double dash even --help is a file name.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, MarginArgumentsTest,
    ::testing::Values(
        ArgumentCase{"one_file", {"result.txt"}, {"result.txt"}, "", ""},
        ArgumentCase{"two_files_and_plot", {"--plot", "g.png", "a", "b"}, {"a", "b"}, "g.png", ""},
        ArgumentCase{"plot_after_files_with_equals", {"a", "--plot=G.SVG"}, {"a"}, "G.SVG", ""},
        ArgumentCase{"dash_names_after_double_dash", {"--", "-a", "--help"}, {"-a", "--help"}, "",
                     ""},
        ArgumentCase{"lone_dash_is_a_file", {"-"}, {"-"}, "", ""},
        ArgumentCase{"no_file", {}, {}, "", "a fingerprint file is needed"},
        ArgumentCase{"three_files", {"a", "b", "c"}, {}, "", "at most two fingerprint files, not 3"},
        ArgumentCase{"unknown_option", {"--plots", "a"}, {}, "", "unknown option '--plots'"},
        ArgumentCase{"plot_without_picture", {"a", "--plot"}, {}, "",
                     "--plot needs a picture file name"},
        ArgumentCase{"plot_twice", {"--plot", "a.png", "--plot=b.png", "f"}, {}, "",
                     "--plot is given more than once"},
        ArgumentCase{"picture_of_other_kind", {"--plot", "g.jpg", "f"}, {}, "",
                     "the picture 'g.jpg' must end in .png or .svg"},
        ArgumentCase{"empty_picture", {"--plot=", "f"}, {}, "",
                     "--plot needs a picture file name, not an empty one"},
        ArgumentCase{"empty_file_name", {""}, {}, "", "the file name is empty"},
        ArgumentCase{"file_name_too_long", {kLongName}, {}, "",
                     "the file name is longer than 256 characters"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kavenor
