// The command line of kavenor-margin: what is accepted and what is a
// usage error, with the reason the error names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "margin/margin_arguments.h"

namespace kavenor {
namespace {

struct ArgumentCase {
  std::string name;
  std::vector<std::string> arguments;
  MarginAction action;
  std::vector<std::string> files;
  std::string picture;  // empty: none
  std::string error;
  friend void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.name; }
};

class MarginArgumentsTest : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(MarginArgumentsTest, Parses) {
  const ArgumentCase& c = GetParam();
  const MarginArguments parsed = parseMarginArguments(c.arguments);
  EXPECT_EQ(parsed.action, c.action);
  EXPECT_EQ(parsed.error, c.error);
  if (c.action != MarginAction::kReport) return;
  EXPECT_EQ(parsed.files, c.files);
  EXPECT_EQ(parsed.picture.value_or(""), c.picture);
}

const std::string kLongName(257, 'a');

INSTANTIATE_TEST_SUITE_P(
    CommandLines, MarginArgumentsTest,
    ::testing::Values(
        ArgumentCase{"one_file", {"result.txt"}, MarginAction::kReport, {"result.txt"}, "", ""},
        ArgumentCase{"two_files_and_plot", {"--plot", "g.png", "a", "b"}, MarginAction::kReport,
                     {"a", "b"}, "g.png", ""},
        ArgumentCase{"plot_after_files_with_equals", {"a", "--plot=G.SVG"},
                     MarginAction::kReport, {"a"}, "G.SVG", ""},
        ArgumentCase{"dash_names_after_double_dash", {"--", "-a", "--help"},
                     MarginAction::kReport, {"-a", "--help"}, "", ""},
        ArgumentCase{"lone_dash_is_a_file", {"-"}, MarginAction::kReport, {"-"}, "", ""},
        ArgumentCase{"help_wins", {"x", "--help", "--bad"}, MarginAction::kHelp, {}, "", ""},
        ArgumentCase{"short_help", {"-h"}, MarginAction::kHelp, {}, "", ""},
        ArgumentCase{"version", {"--version"}, MarginAction::kVersion, {}, "", ""},
        ArgumentCase{"no_file", {}, MarginAction::kUsageError, {}, "",
                     "a fingerprint file is needed"},
        ArgumentCase{"three_files", {"a", "b", "c"}, MarginAction::kUsageError, {}, "",
                     "at most two fingerprint files, not 3"},
        ArgumentCase{"unknown_option", {"--plots", "a"}, MarginAction::kUsageError, {}, "",
                     "unknown option '--plots'"},
        ArgumentCase{"plot_without_picture", {"a", "--plot"}, MarginAction::kUsageError, {}, "",
                     "--plot needs a picture file name"},
        ArgumentCase{"plot_twice", {"--plot", "a.png", "--plot=b.png", "f"},
                     MarginAction::kUsageError, {}, "", "--plot is given more than once"},
        ArgumentCase{"picture_of_other_kind", {"--plot", "g.jpg", "f"},
                     MarginAction::kUsageError, {}, "",
                     "the picture 'g.jpg' must end in .png or .svg"},
        ArgumentCase{"empty_picture", {"--plot=", "f"}, MarginAction::kUsageError, {}, "",
                     "the picture name is empty"},
        ArgumentCase{"empty_file_name", {""}, MarginAction::kUsageError, {}, "",
                     "the file name is empty"},
        ArgumentCase{"file_name_too_long", {kLongName}, MarginAction::kUsageError, {}, "",
                     "the file name is longer than 256 characters"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kavenor
