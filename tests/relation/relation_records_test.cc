// The relation file's records: the bytes written for each kind of pairing
// line, and every line read back as the record it is.
#include <gtest/gtest.h>

#include <string>

#include "records/string_sink.h"
#include "relation/relation_records.h"

namespace kavenor::testing {
namespace {

using relation::RecordKind;

// Checks the writer and the reader of relation lines against literal text, each driven by its own
// table. A Written row goes through writeRelationLine into a StringSink, whose whole text is
// compared; a Read row hands one line to readRelationRecord, whose fields are compared. Both
// tables spell out the same layouts, so a change of format touches both.
struct Written {
  std::int32_t isomer;
  PairingLine line;
  const char* bytes;
};

class RelationRecordWrite : public ::testing::TestWithParam<Written> {};

TEST_P(RelationRecordWrite, GivesTheBytesOfTheRelationFile) {
  StringSink sink;
  relation::writeRelationLine(GetParam().isomer, GetParam().line, sink);
  EXPECT_EQ(sink.text(), GetParam().bytes);
}

// Numbers stand right-aligned in 12 columns and lines end in CR LF. A partner of 0 becomes two
// blanks and eight question marks. With {3, 7} the warning about 3 and 7 comes first, and the pair
// 9, 3 still follows it.
INSTANTIATE_TEST_SUITE_P(
    Lines, RelationRecordWrite,
    ::testing::Values(
        Written{7, {3, 0}, "           7           3\r\n"},
        Written{12, {0, 0}, "          12  ????????\r\n"},
        Written{9, {3, 7},
                "Warning: The isomer           3 in another file has already linked to isomer"
                "           7 in current file\r\n           9           3\r\n"}));

TEST(RelationRecord, PairRecordBytesIsTheSizeOfOnePairRecord) {
  StringSink sink;
  relation::writeRelationLine(123456, {654321, 0}, sink);
  EXPECT_EQ(relation::pairRecordBytes(), sink.text().size());
}

struct Read {
  const char* line;
  RecordKind kind;
  std::int64_t isomer;
  std::int64_t partner;
  std::int64_t earlier;
};

class RelationRecordRead : public ::testing::TestWithParam<Read> {};

TEST_P(RelationRecordRead, ReadsEachLineAsTheRecordItIs) {
  const relation::RelationRecord record = relation::readRelationRecord(GetParam().line);
  EXPECT_EQ(record.kind, GetParam().kind);
  // For these two kinds the numbers are not compared, so the zeros in their rows say nothing about
  // what the record holds.
  if (record.kind == RecordKind::kNotRecord || record.kind == RecordKind::kNotWarning) return;
  EXPECT_EQ(record.isomer, GetParam().isomer);
  EXPECT_EQ(record.partner, GetParam().partner);
  EXPECT_EQ(record.earlier, GetParam().earlier);
}

// The warning names only the partner and the earlier isomer, so its isomer is 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, RelationRecordRead,
    ::testing::Values(
        Read{"           7           3\r", RecordKind::kPair, 7, 3, 0},
        Read{"7\t3", RecordKind::kPair, 7, 3, 0},
        Read{"          12  ????????", RecordKind::kNoPartner, 12, 0, 0},
        Read{"Warning: The isomer           3 in another file has already linked to isomer"
             "           7 in current file",
             RecordKind::kAlreadyLinked, 0, 3, 7},
        Read{"Warning: The isomer 3 is not linked", RecordKind::kNotWarning, 0, 0, 0},
        Read{"   \t \r", RecordKind::kBlank, 0, 0, 0},
        Read{"7 3 1", RecordKind::kNotRecord, 0, 0, 0},
        Read{"seven 3", RecordKind::kNotRecord, 0, 0, 0}));

TEST(RelationRecord, KeepsTheFirstNumberOfALineWhoseSecondWordIsNone) {
  const relation::RelationRecord record = relation::readRelationRecord("  40  x");
  EXPECT_EQ(record.kind, RecordKind::kNotRecord);
  // Asserted, not expected, because the next line dereferences the optional.
  ASSERT_TRUE(record.first_number.has_value());
  EXPECT_EQ(*record.first_number, 40);
}

}  // namespace
}  // namespace kavenor::testing
