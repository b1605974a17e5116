// The CSV that the plot script reads, and the script found for the build.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "margin/margin_plot.h"

namespace kavenor {
namespace {

TEST(MarginPlot, CsvQuotesLabelsAndKeepsGapsExact) {
  const double gap = 1.0 / 3.0 * 1e-10;
  PictureContent content;
  content.series = {{"nearest in \"a,b\".txt", {{1, 0.0}, {7, gap}}},
                    {"second", {{2, std::numeric_limits<double>::infinity()}}}};
  content.pairs = {{"a.txt", 7, 12, gap}};
  EXPECT_EQ(gapsCsv(content),
            "kind,set,isomer,other,gap\n"
            "gaps,\"nearest in \"\"a,b\"\".txt\",1,0,0\n"
            "gaps,\"nearest in \"\"a,b\"\".txt\",7,0,3.3333333333333335e-11\n"
            "gaps,\"second\",2,0,inf\n"
            "pair,\"a.txt\",7,12,3.3333333333333335e-11\n");
  EXPECT_EQ(std::stod("3.3333333333333335e-11"), gap);
}

// The search looks only beside the running program (the end-to-end tests
// find the script beside kavenor-margin): none lies beside this test.
TEST(MarginPlot, FindsNoScriptBesideAProgramWithoutOne) {
  EXPECT_FALSE(findPlotScript().has_value());
}

}  // namespace
}  // namespace kavenor
