// The length of a fingerprint file: the records that hold a value, up to
// the end of the file or a SUB record.
#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>

#include "spectra/fingerprint_file.h"
#include "spectra/fingerprint_file.h"
#include "records/record_source.h"
#include "records/run_stop.h"
#include "records/string_source.h"

namespace kavenor {
namespace {

struct LengthCase {
  std::string name;
  std::string text;
  std::int32_t records;
  friend void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }
};

class FingerprintFileLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(FingerprintFileLengthTest, CountsRecordsWithValues) {
  StringSource file(GetParam().text);
  EXPECT_EQ(countFingerprintRecords(file), GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FingerprintFileLengthTest,
    ::testing::Values(LengthCase{"empty", "", 0},
                      LengthCase{"one_record", "           1   13.3618120148631     \r\n", 1},
                      LengthCase{"blank_lines_passed_over", "\n1 2.5\n \t\r\n2 3.5\n\n", 2},
                      LengthCase{"no_final_line_end", "1 2\n2 3", 2},
                      LengthCase{"sub_ends_the_file", "1 2\n\x1a\n3 4\n", 1},
                      LengthCase{"words_are_counted_for_the_loader_to_stop", "1 2\nx y\n", 2}),
    [](const auto& info) { return info.param.name; });

// The count is what the loader needs to read a well-formed file to its end.
TEST(FingerprintFileLength, LoaderReadsExactlyTheCountedRecords) {
  const std::string text = "1 -2.5\n\n2 7\n3 NaN\n";
  StringSource counted(text);
  const std::int32_t count = countFingerprintRecords(counted);
  ASSERT_EQ(count, 3);
  StringSource file(text);
  double table[3] = {};
  loadFingerprintTable(file, std::span<double>(table, static_cast<std::size_t>(count)));
  EXPECT_EQ(table[0], -2.5);
  EXPECT_EQ(table[1], 7.0);
  EXPECT_TRUE(std::isnan(table[2]));
  try {
    file.takeRecord(Framing::kFreeForm);
    ADD_FAILURE() << "a record was left after the counted ones";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.code(), StopCode::kEndOfFile);
  }
}

}  // namespace
}  // namespace kavenor
