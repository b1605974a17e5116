// Free-form and fixed-layout records written to a sink, pending records and
// blocks of records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/record_sink.h"
#include "records/string_sink.h"

namespace kavenor {
namespace {

// Keeps every hand-over to the destination apart, to show what was handed
// over and when.
class RecordingSink : public RecordSink {
 public:
  const std::vector<std::string>& handed() const { return handed_; }
  std::string bytes() const {
    std::string all;
    for (const std::string& piece : handed_) all += piece;
    return all;
  }

 protected:
  // The view does not own its bytes, so each piece is copied into a string of its own before emit
  // returns; later writes cannot change what was recorded.
  void emit(std::string_view bytes) override { handed_.emplace_back(bytes); }

 private:
  std::vector<std::string> handed_;
};

// A text of `length` letters, each position telling where it stood.
std::string letters(std::size_t length) {
  std::string text;
  // The letters start again after 'z'. As 79 is 3 * 26 + 1, the second record of a split text
  // starts at 'b' and not at 'a', so a record that begins one character early or late differs from
  // the expected one.
  for (std::size_t i = 0; i < length; ++i) text.push_back(static_cast<char>('a' + i % 26));
  return text;
}

// Free text carries no padding of its own, so the blank in front comes from the record. The CR LF
// arrives in the same piece as the text, not in a hand-over after it.
TEST(FreeFormWrite, PromptGetsOneLeadingBlank) {
  RecordingSink sink;
  sink.writeFreeForm({FreeText{"Input filename"}});
  ASSERT_EQ(sink.handed().size(), 1u);
  EXPECT_EQ(sink.handed()[0], " Input filename\r\n");
}

// With nothing pending, the call without arguments and the call with an empty list give the same
// record. PendingRecord below shows the other meaning of the empty write, which is to end a record
// that is still open.
TEST(FreeFormWrite, EmptyRecordIsOneBlank) {
  RecordingSink sink;
  sink.writeFreeForm();
  sink.writeFreeForm({});
  EXPECT_EQ(sink.handed(), (std::vector<std::string>{" \r\n", " \r\n"}));
}

// The pieces add up to `length`. A text of length 0 still has one piece, of 0 characters, because
// it makes a record too.
struct SplitCase {
  std::size_t length;
  std::vector<std::size_t> pieces;  // characters of the text in each record
};

// One blank and 79 characters fill the 80 columns of a record; the CR LF is not counted. The cases
// lie on both sides of the limit: 79 fits in one record, 80 leaves 1 for a second, and 158 fills
// two records exactly with no empty third one after them.
TEST(FreeFormWrite, LongTextsFillRecordsOfOneBlankAnd79Characters) {
  const SplitCase cases[] = {
      {0, {0}},        {1, {1}},           {79, {79}},
      {80, {79, 1}},   {158, {79, 79}},    {159, {79, 79, 1}},
      {200, {79, 79, 42}},
  };
  for (const SplitCase& c : cases) {
    std::string text = letters(c.length);
    std::vector<std::string> expected;
    // Offset in `text` of the first character that no expected record has taken yet. For 200
    // characters it goes 0, 79, 158, 200.
    std::size_t used = 0;
    for (std::size_t piece : c.pieces) {
      // Continuation records of a text get the leading blank as well, unlike those that begin with
      // a number.
      std::string record(1, ' ');
      record.append(text, used, piece).append("\r\n");
      expected.push_back(record);
      used += piece;
    }
    RecordingSink sink;
    sink.writeFreeForm({FreeText{text}});
    // Comparing the list of pieces, not the joined bytes, also checks that each record is handed
    // over by itself.
    EXPECT_EQ(sink.handed(), expected) << "text of " << c.length;
  }
}

struct RecordCase {
  std::int32_t number;
  double value;
  const char* expected;
};

// The integer field takes 12 characters and the real field 24, which makes the 36; CR LF brings
// the text to 38. No blank is put in front of a number, as its field is already padded on the
// left, so a first field of 13 characters would be a fault.
TEST(FreeFormWrite, FingerprintRecordIs36Characters) {
  // The lowest 32-bit integer is written as -2147483647 - 1 because 2147483648 by itself does not
  // fit an int literal. Its 11 characters still leave one blank in the field of 12.
  const RecordCase cases[] = {
      {1, 1.5, "           1   1.50000000000000     "},
      {12, -0.5, "          12 -0.500000000000000     "},
      {3, 0.05, "           3  5.000000000000000E-002"},
      {12, 0.0, "          12  0.000000000000000E+000"},
      {-2147483647 - 1, -1e-300, " -2147483648 -1.000000000000000E-300"},
  };
  for (const RecordCase& c : cases) {
    StringSink sink;
    sink.writeFreeForm({c.number, c.value});
    EXPECT_EQ(sink.text(), std::string(c.expected) + "\r\n") << c.number;
    EXPECT_EQ(sink.text().size(), 38u) << c.number;
  }
}

// Six integer fields take 72 of the 80 columns and a seventh would need 84, so it moves whole to
// the next record. Three real fields also take 72 and a fourth would need 96. A field is never
// divided between records here, and the new record starts directly with the field's own padding.
TEST(FreeFormWrite, NumberThatDoesNotFitBeginsTheNextRecordWithoutBlank) {
  StringSink sink;
  sink.writeFreeForm({1, 2, 3, 4, 5, 6, 7});
  EXPECT_EQ(sink.text(),
            "           1           2           3           4           5"
            "           6\r\n"
            "           7\r\n");

  StringSink reals;
  reals.writeFreeForm({0.5, 0.5, 0.5, 0.5});
  EXPECT_EQ(reals.text(),
            "  0.500000000000000       0.500000000000000       0.500000000000000     \r\n"
            "  0.500000000000000     \r\n");
}

// Six writes of one digit each build a single record. The empty free-form write then only supplies
// the line end: the result is "010001" and CR LF, without the blank that the same call writes when
// nothing is pending.
TEST(PendingRecord, EndedByAnEmptyFreeFormWriteWithNoBlank) {
  RecordingSink sink;
  for (std::int32_t digit : {0, 1, 0, 0, 0, 1}) {
    // The second argument false leaves the record open, so the digit stays in the sink and emit is
    // not called.
    sink.writeFixedLayout({IntegerField{1, digit}}, false);
  }
  EXPECT_TRUE(sink.handed().empty()) << "a pending record reached the sink";
  sink.writeFreeForm();
  EXPECT_EQ(sink.handed(), std::vector<std::string>{"010001\r\n"});
  // The pending text must be gone once it is ended. This second empty write therefore finds
  // nothing open and makes a one-blank record instead of repeating the digits.
  sink.writeFreeForm();
  EXPECT_EQ(sink.bytes(), "010001\r\n \r\n") << "the pending record stayed";
}

// The 240 digits are three times the 80 columns at which free-form items move to a new record.
// Fixed-layout text has no such limit, and the free-form write that ends the row must not divide
// it afterwards.
TEST(PendingRecord, LongRowGoesWholeOnOneLine) {
  StringSink sink;
  for (int i = 0; i < 240; ++i) sink.writeFixedLayout({IntegerField{1, i % 2}}, false);
  sink.writeFreeForm();
  std::string row;
  for (int i = 0; i < 240; ++i) row.push_back(i % 2 ? '1' : '0');
  EXPECT_EQ(sink.text(), row + "\r\n");
}

// Covers the ways to go on from an open record: a fixed-layout write adds its text and, with its
// second argument left out, ends the record; a free-form write adds its number field. "ab" and a
// field of 12 make 14 characters, with no further blank between them.
TEST(PendingRecord, ContinuedByFixedLayoutAndFreeFormWrites) {
  StringSink sink;
  sink.writeFixedLayout({Literal{"ab"}}, false);
  sink.writeFixedLayout({TextField{"cd"}});
  EXPECT_EQ(sink.text(), "abcd\r\n");

  sink.clear();
  sink.writeFixedLayout({Literal{"ab"}}, false);
  sink.writeFreeForm({5});
  EXPECT_EQ(sink.text(), "ab           5\r\n");

  // A pending record with too little room left is ended before the number.
  sink.clear();
  // 75 characters and a field of 12 would make 87, beyond the 80 columns. The x's go out as a
  // record of their own and the number starts the next one.
  sink.writeFixedLayout({TextField{std::string(75, 'x')}}, false);
  sink.writeFreeForm({5});
  EXPECT_EQ(sink.text(), std::string(75, 'x') + "\r\n           5\r\n");
}

// The open text is a member of each sink and not shared. The write to `second` comes between the
// two writes to `first`, and must neither end the "1" nor be joined to it.
TEST(PendingRecord, BelongsToItsOwnSink) {
  StringSink first;
  StringSink second;
  first.writeFixedLayout({Literal{"1"}}, false);
  second.writeFreeForm({FreeText{"other"}});
  first.writeFreeForm();
  EXPECT_EQ(first.text(), "1\r\n");
  EXPECT_EQ(second.text(), " other\r\n");
}

struct FixedCase {
  const char* what;
  // A plain function pointer, so only lambdas that capture nothing can be stored here.
  void (*write)(RecordSink&);
  std::string expected;
};

// Each case is one record made of exactly the characters of its entries: no leading blank, no
// separators and no break at 80 columns, which the text of 100 characters shows. `expected` leaves
// out the CR LF, which the loop adds.
TEST(FixedLayoutWrite, EntriesWithNothingAdded) {
  // Static so that the last lambda can use it without capturing it; a capture would stop the
  // lambda from converting to the function pointer in FixedCase.
  static const std::string long_text(100, 'm');
  const FixedCase cases[] = {
      {"listing header",
       [](RecordSink& sink) {
         sink.writeFixedLayout({Literal{"=========== isomer:"}, IntegerField{12, 7},
                                Literal{" ==========="}});
       },
       "=========== isomer:           7 ==========="},
      {"pair record",
       [](RecordSink& sink) {
         sink.writeFixedLayout({IntegerField{12, 1}, IntegerField{12, 2}});
       },
       "           1           2"},
      {"pair line",
       [](RecordSink& sink) {
         sink.writeFixedLayout({IntegerField{12, 1}, Literal{"           -------->"},
                                IntegerField{12, 2}});
       },
       "           1           -------->           2"},
      {"no-partner record",
       [](RecordSink& sink) {
         sink.writeFixedLayout({IntegerField{12, 3}, TextField{"  ????????"}});
       },
       "           3  ????????"},
      {"long message, no line length",
       [](RecordSink& sink) { sink.writeFixedLayout({TextField{long_text}}); }, long_text},
  };
  for (const FixedCase& c : cases) {
    StringSink sink;
    c.write(sink);
    EXPECT_EQ(sink.text(), c.expected + "\r\n") << c.what;
  }
}

// The same writes go to a plain sink and to one with a block open. Collecting must change only the
// number of hand-overs, not the bytes, even where a pending record is begun and ended inside the
// block.
TEST(RecordBlock, HandsOverTheSameBytesInOnePiece) {
  auto writeSome = [](RecordSink& sink) {
    sink.writeFreeForm({FreeText{"Heading"}});
    sink.writeFreeForm({1, 1.5});
    sink.writeFixedLayout({IntegerField{1, 1}}, false);
    sink.writeFreeForm();
    sink.writeFreeForm({2, 2.5});
  };
  StringSink plain;
  writeSome(plain);

  RecordingSink blocked;
  blocked.beginBlock();
  writeSome(blocked);
  EXPECT_TRUE(blocked.handed().empty()) << "a record left the block early";
  blocked.endBlock();
  ASSERT_EQ(blocked.handed().size(), 1u);
  EXPECT_EQ(blocked.handed()[0], plain.text());

  // No record has been written since the last endBlock, so nothing is left to hand over. The count
  // stays at 1, which means that emit is not called with an empty piece.
  blocked.endBlock();
  EXPECT_EQ(blocked.handed().size(), 1u) << "an empty block handed something";
}

// endBlock hands over finished records only. The "b" is still open, so it is held back and goes
// out with the next write that ends it, now directly since no block is open. Ending it inside
// endBlock would put a line end into the middle of a record.
TEST(RecordBlock, PendingRecordOutlivesTheBlock) {
  RecordingSink sink;
  sink.beginBlock();
  sink.writeFreeForm({FreeText{"a"}});
  sink.writeFixedLayout({Literal{"b"}}, false);
  sink.endBlock();
  EXPECT_EQ(sink.bytes(), " a\r\n");
  sink.writeFreeForm();
  EXPECT_EQ(sink.bytes(), " a\r\nb\r\n");
}

}  // namespace
}  // namespace kavenor
